// An edit of one inspector item changes that item's field and nothing else. Over a project, every item
// of every panel (the borehole, its staff, layers, signs, blow-count diagram, well sketch and its
// elements, the section, the legend and the site map) is edited on its own as the user edits it: the
// value typed, the edit finished, the panel read back, the project saved. The fields each edit changed
// in the saved record are then compared with those of the other items of the same panel: no two items
// change the same field (except items that edit one field together), and every item changes its own.
// The project carries what a panel shows rounded or not at all: heights and coordinates to the
// millimetre, lengths in tenths of millimetres, a staff interval of 0,125, a soil symbol the library
// lacks.

#include "core/borehole/borehole.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/column/levelling_staff.h"
#include "core/column/sort_list.h"
#include "core/documents/legend.h"
#include "core/foundation/object_dumper.h"
#include "core/logsymbols/special_symbol.h"
#include "core/project/cross_section.h"
#include "core/project/exchange/exchange_fixture.h"
#include "core/project/project.h"
#include "core/project/site_map.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/inspector.h"
#include "support/generated_project.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

using namespace kv;

namespace {

/// Where an object with a panel lives in a project, so that it is found again in a fresh copy.
struct TPlace {
    enum TKind { Borehole, Staff, Layer, Sign, BlowCounts, Well, WellElement, Section, Legend, Map } Kind;
    int32_t Hole = -1;
    int32_t Index = -1;
};

QString describe(const TPlace& P) {
    static const char* const names[] = {"Bohrung",       "Messlatte", "Schicht", "Zeichen",  "Schlagzahldiagramm",
                                        "Ausbau",        "Ausbauelement", "Schnitt", "Legende", "Lageplan"};
    return QStringLiteral("%1 %2/%3").arg(QLatin1String(names[P.Kind])).arg(P.Hole).arg(P.Index);
}

/// The object at the place, and the record its edits are compared in (the borehole for what belongs
/// to one); null when the copy has none.
struct TFound {
    TObject* Object = nullptr;
    TObject* Record = nullptr;
    std::function<void(TInspectorBar&)> Setup;
    std::function<void(TInspectorBar&)> Read;
    /// What the window does after the panel was read back (the items sorted anew); may be empty.
    std::function<void()> After;
};

TFound find(TProject& P, const TPlace& At) {
    TFound f;
    TProfil* hole = At.Hole >= 0 && At.Hole < P.Count() ? P.Profil(At.Hole) : nullptr;
    auto item = [&](TDrawItem* I, TAbstractProfil* Column) {
        if (!I) return;
        f.Object = I;
        f.Record = hole;
        f.Setup = [I](TInspectorBar& B) { I->SetupPanel(&B); };
        // what the window does after an item's panel was read back
        f.After = [I, Column, hole] {
            if (auto* well = dynamic_cast<TAusbau*>(Column)) {
                well->AfterItemEdit(I);
            } else {
                Column->ResortLayers();
                if (hole->SpSymbols()) hole->SpSymbols()->Resort();
            }
            Column->UpdateItems();
        };
        f.Read = [I, after = f.After](TInspectorBar& B) {
            I->ReadPanel(&B);
            after();
        };
    };
    switch (At.Kind) {
    case TPlace::Borehole:
        if (!hole) break;
        f.Object = f.Record = hole;
        f.Setup = [hole](TInspectorBar& B) { hole->SetupPanel(&B, false); };
        f.Read = [hole](TInspectorBar& B) { hole->ReadPanel(&B); };
        break;
    case TPlace::Staff:
        if (hole) item(hole->MessLatte(), hole);
        break;
    case TPlace::Layer:
        if (hole && At.Index < hole->NumLayers()) item(hole->Layer(At.Index), hole);
        break;
    case TPlace::Sign:
        if (hole && hole->SpSymbols() && At.Index < hole->SpSymbols()->Count())
            item(hole->SpSymbols()->DrawItem(At.Index), hole);
        break;
    case TPlace::BlowCounts:
        if (hole) item(hole->Schlagzahldiagramm(), hole);
        break;
    case TPlace::Well:
        if (auto* well = hole ? dynamic_cast<TAusbau*>(hole->Ausbau()) : nullptr) {
            f.Object = well;
            f.Record = hole;
            f.Setup = [well](TInspectorBar& B) { well->SetupPanel(&B, false); };
            f.Read = [well](TInspectorBar& B) { well->ReadPanel(&B); };
        }
        break;
    case TPlace::WellElement:
        if (auto* well = hole ? dynamic_cast<TAusbau*>(hole->Ausbau()) : nullptr)
            if (At.Index < well->Layers()->Count()) item(well->Layers()->DrawItem(At.Index), well);
        break;
    case TPlace::Section:
        if (TSchnitt* s = P.Schnitt()) {
            f.Object = f.Record = s;
            f.Setup = [s](TInspectorBar& B) { s->SetupPanel(&B); };
            f.Read = [s](TInspectorBar& B) { s->ReadPanel(&B); };
        }
        break;
    case TPlace::Legend:
        if (TLegend* l = P.Legend.get()) {
            f.Object = f.Record = l;
            f.Setup = [l](TInspectorBar& B) { l->SetupPanel(&B); };
            f.Read = [l](TInspectorBar& B) { l->ReadPanel(&B); };
        }
        break;
    case TPlace::Map:
        if (TMap* m = P.Map.get()) {
            f.Object = f.Record = m;
            f.Setup = [m](TInspectorBar& B) { m->SetupPanel(B, true); };
            f.Read = [m](TInspectorBar& B) { m->ReadPanel(B); };
        }
        break;
    }
    return f;
}

/// Every object of the project that fills the inspector; of the layers of a borehole the first and the
/// last, of its signs and well elements the first of each class (the panels are those of the class).
std::vector<TPlace> places(TProject& P) {
    std::vector<TPlace> all;
    for (int32_t h = 0; h < P.Count(); ++h) {
        TProfil* hole = P.Profil(h);
        all.push_back({TPlace::Borehole, h});
        if (hole->MessLatte()) all.push_back({TPlace::Staff, h});
        // the first layer and the last (the first carries what the panel cannot show)
        if (hole->NumLayers() > 0) all.push_back({TPlace::Layer, h, 0});
        if (hole->NumLayers() > 1) all.push_back({TPlace::Layer, h, hole->NumLayers() - 1});
        std::set<QString> classes;
        if (hole->SpSymbols())
            for (int32_t i = 0; i < hole->SpSymbols()->Count(); ++i)
                if (classes.insert(hole->SpSymbols()->DrawItem(i)->ClassName()).second)
                    all.push_back({TPlace::Sign, h, i});
        if (hole->Schlagzahldiagramm()) all.push_back({TPlace::BlowCounts, h});
        if (auto* well = dynamic_cast<TAusbau*>(hole->Ausbau())) {
            all.push_back({TPlace::Well, h});
            for (int32_t i = 0; i < well->Layers()->Count(); ++i)
                if (classes.insert(well->Layers()->DrawItem(i)->ClassName()).second)
                    all.push_back({TPlace::WellElement, h, i});
        }
    }
    if (P.Schnitt()) all.push_back({TPlace::Section});
    if (P.Legend) all.push_back({TPlace::Legend});
    if (P.Map) all.push_back({TPlace::Map});
    return all;
}

/// The lines of the object's record as the dump writes them.
QStringList recordLines(const TObject* Obj) {
    TObjectDumper d;
    d.Object(QStringLiteral("Objekt"), Obj);
    return d.Lines();
}

/// A changed field: a line of the record as it was and a part of its value (-1: the line as a whole).
using TField = std::pair<QString, int32_t>;

/// The line's indent and name: what a line of the same field has in common with it after an edit.
QString fieldName(const QString& Line) {
    const qsizetype eq = Line.indexOf(QLatin1String(" = "));
    return eq < 0 ? Line : Line.left(eq);
}

/// The parts of a line's value that stand for fields of their own: the numbers of a pair ("400, 500",
/// "280 x 80") or a row ("6 22 58"), the flags of a row of 0 and 1; else the value as one part.
QStringList valueParts(const QString& Line) {
    const qsizetype eq = Line.indexOf(QLatin1String(" = "));
    QString v = eq < 0 ? Line : Line.mid(eq + 3);
    if (v.startsWith('"') && v.endsWith('"') && v.size() >= 2) v = v.mid(1, v.size() - 2);
    static const QRegularExpression flags(QStringLiteral("^[01]{2,}$"));
    if (flags.match(v).hasMatch()) {
        QStringList each;
        for (QChar c : v)
            each << QString(c);
        return each;
    }
    static const QRegularExpression numbers(QStringLiteral("^-?[0-9.]+((, | x | )-?[0-9.]+)+$"));
    if (numbers.match(v).hasMatch()) {
        static const QRegularExpression gap(QStringLiteral(", | x | "));
        return v.split(gap);
    }
    return {v};
}

/// The fields of Before that After changed. The lines are compared as a whole, wherever they stand (an
/// edited depth sorts the signs anew); a line gone is paired with a new one of the same name, and their
/// parts compared.
std::set<TField> changedFields(const QStringList& Before, const QStringList& After) {
    std::multiset<QString> gone(Before.begin(), Before.end()), come;
    for (const QString& line : After) {
        const auto it = gone.find(line);
        if (it != gone.end())
            gone.erase(it);
        else
            come.insert(line);
    }
    std::set<TField> changed;
    for (const QString& line : gone) {
        const QString name = fieldName(line);
        const auto partner = std::find_if(come.begin(), come.end(),
                                          [&](const QString& New) { return fieldName(New) == name; });
        if (partner == come.end()) {
            changed.insert({line, -1});
            continue;
        }
        const QStringList a = valueParts(line), b = valueParts(*partner);
        if (a.size() != b.size()) {
            changed.insert({line, -1});
        } else {
            for (qsizetype k = 0; k < a.size(); ++k)
                if (a[k] != b[k]) changed.insert({line, int32_t(k)});
        }
        come.erase(partner);
    }
    for (const QString& line : come)
        changed.insert({QStringLiteral("neu: ") + line, -1});
    return changed;
}

/// The field of A that B changes as well; null when none.
const TField* sharedField(const std::set<TField>& A, const std::set<TField>& B) {
    for (const TField& f : A)
        for (const TField& g : B)
            if (f.first == g.first && (f.second == g.second || f.second < 0 || g.second < 0)) return &f;
    return nullptr;
}

bool isEditable(const TInspectorItem& I) {
    switch (I.PropertyType) {
    case ptButton:
    case ptPropButton:
    case ptCustom:
    case ptPicture:
    case ptPassword:
        return false;
    default:
        return I.Visible;
    }
}

/// Writes the Attempt-th new value into the item as the user would enter it: another entry of a
/// list, the check box turned, a number a little away from the one shown, a text with more to it, another
/// colour or font. False when the item has no further value to try.
bool enterNewValue(TInspectorItem& I, int Attempt) {
    switch (I.PropertyType) {
    case ptBoolean:
        if (Attempt > 0) return false;
        I.BoolValue = !I.BoolValue;
        return true;
    case ptColor:
    case ptFixedColor:
        if (Attempt > 0) return false;
        I.ColorValue = I.ColorValue == clRed ? clBlue : clRed;
        return true;
    case ptFont:
        if (Attempt > 0) return false;
        I.FontValue.setBold(!I.FontValue.bold());
        I.FontValue.setPointSize(std::max(1, I.FontValue.pointSize()) + 2);
        I.FontColor = I.FontColor == clRed ? clBlue : clRed;
        return true;
    case ptValuesList:
    case ptValues:
        if (I.Values.Count() > 1) {
            if (Attempt >= I.Values.Count() - 1) return false;
            const int32_t now = std::max(0, I.ValueIndex());
            I.TextValue = I.Values.Strings((now + 1 + Attempt) % I.Values.Count());
            return true;
        }
        if (I.PropertyType == ptValuesList || Attempt > 0) return false;
        I.TextValue += QStringLiteral(" neu");
        return true;
    case ptInteger:
    case ptIntSpin: {
        static const int32_t steps[] = {1, -1, 5, -5};
        if (Attempt >= 4) return false;
        int32_t v = 0;
        if (!I.TryIntValue(v)) v = std::max(I.MinWhole(), 1);
        const int64_t n = int64_t(v) + steps[Attempt];
        if (n < I.MinWhole() || n > I.MaxWhole()) return enterNewValue(I, Attempt + 1);
        I.TextValue = QString::number(n);
        return true;
    }
    case ptFloat: {
        static const double steps[] = {0.5, -0.25, 0.01, -0.01, 2};
        if (Attempt >= 5) return false;
        double v = 0;
        if (!I.TryFloatValue(v)) v = std::max(I.MinValue, 0.0); // an empty field: from nought
        const double n = v + steps[Attempt];
        if (n < I.MinValue || n > I.MaxValue) return enterNewValue(I, Attempt + 1);
        I.TextValue = FloatToStr(n, DefaultFormatSettings());
        return true;
    }
    default:
        if (Attempt > 0) return false;
        I.TextValue += QStringLiteral(" neu");
        return true;
    }
}

/// Items of a panel that edit one field together, by class: the category and the kind of a sample; the side and the width of the
/// stratigraphy's depth label are one stored number; the widths of the borehole's columns place the
/// items beside the log (each item's stored offset); the own end depth of the blow-count diagram is
/// switched on with the depth typed and keeps it; a scale or an origin typed for the site map switches
/// its automatic scale off and holds the map where it is drawn.
const std::multimap<QString, std::set<std::pair<int32_t, int32_t>>>& togetherItems() {
    static const std::multimap<QString, std::set<std::pair<int32_t, int32_t>>> m = {
        {QStringLiteral("TProfil"), {{2, 18}, {2, 19}}},
        {QStringLiteral("TProfil"), {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}}},
        {QStringLiteral("TSchlagzahldiagramm"), {{0, 2}, {0, 3}}},
        {QStringLiteral("TSampleSymbol"), {{0, 2}, {0, 5}}},
        {QStringLiteral("TMap"), {{0, 2}, {0, 3}, {0, 5}, {0, 6}}},
    };
    return m;
}

bool together(const QString& Class, std::pair<int32_t, int32_t> A, std::pair<int32_t, int32_t> B) {
    const auto [from, to] = togetherItems().equal_range(Class);
    for (auto it = from; it != to; ++it)
        if (it->second.count(A) && it->second.count(B)) return true;
    return false;
}

/// Items whose edit may change no field of the project, by class, panel and item: the colours of the
/// blow-count ranges are settings of the program that every diagram shares; the staff's interval is
/// taken only while the staff does not scale itself.
bool changesNoProjectField(const QString& Class, int32_t Panel, int32_t Item) {
    return (Class == QLatin1String("TSchlagzahldiagramm") && Panel == 1 && Item >= 9 && Item <= 11) ||
           (Class == QLatin1String("TStadiaRod") && Panel == 0 && Item == 5);
}

class PanelEditsOneField : public test::ExchangeTest {
protected:
    /// The record of the object's owner in the project Base after the panel of the object at At was
    /// filled and the item (Panel, Item) was given its Attempt-th new value and read back, the project
    /// saved and opened again; with Panel -1 no panel is read, only what the window does after reading
    /// one is done. False in Entered when the item has no such value.
    QStringList recordAfterEdit(const QByteArray& Base, const TPlace& At, int32_t Panel, int32_t Item, int Attempt,
                                bool& Entered) {
        Entered = false;
        const std::unique_ptr<TProject> copy = test::LoadedProject(Base);
        const TFound f = copy ? find(*copy, At) : TFound{};
        if (!f.Object) return {};
        TInspectorBar bar(10, 40);
        f.Setup(bar);
        bar.OnEditDone = [&](TInspectorPanel*, TInspectorItem*) { f.Read(bar); };
        if (Panel < 0) {
            if (f.After) f.After();
        } else {
            TInspectorItem* it = bar.Panel(Panel)->Item(Item);
            if (!enterNewValue(*it, Attempt)) return {};
            bar.EditDone(it);
        }
        Entered = true;
        const std::unique_ptr<TProject> after = test::LoadedProject(test::SavedBytes(*copy));
        const TFound again = after ? find(*after, At) : TFound{};
        return again.Record ? recordLines(again.Record) : QStringList();
    }

    /// Every item of every panel of the objects of Project that Chosen takes, edited on its own (see the
    /// top of the file).
    void checkProject(TProject& Project, const std::function<bool(const TPlace&)>& Chosen) {
        const std::unique_ptr<TProject> original = test::LoadedProject(test::SavedBytes(Project));
        ASSERT_TRUE(original);
        const QByteArray base = test::SavedBytes(*original);
        for (const TPlace& at : places(*original)) {
            if (!Chosen(at)) continue;
            SCOPED_TRACE(describe(at).toStdString());
            const TFound was = find(*original, at);
            ASSERT_TRUE(was.Object);
            const QString cls = was.Object->ClassName();
            // the object as the window leaves it after a read-back that takes nothing (sorted anew)
            bool entered = false;
            const QStringList before = recordAfterEdit(base, at, -1, -1, 0, entered);
            ASSERT_FALSE(before.isEmpty());
            TInspectorBar shown(10, 40);
            was.Setup(shown);
            // (panel, item) -> the fields of the record its edit changed
            std::map<std::pair<int32_t, int32_t>, std::set<TField>> fields;
            for (int32_t p = 0; p < shown.PanelCount(); ++p) {
                if (!shown.Panel(p)->Visible) continue;
                for (int32_t i = 0; i < shown.Panel(p)->ItemCount(); ++i) {
                    if (!isEditable(*shown.Panel(p)->Item(i))) continue;
                    std::set<TField> changed;
                    for (int attempt = 0; changed.empty(); ++attempt) {
                        const QStringList after = recordAfterEdit(base, at, p, i, attempt, entered);
                        if (!entered) break;
                        changed = changedFields(before, after);
                    }
                    if (!changed.empty() || !changesNoProjectField(cls, p, i)) fields[{p, i}] = changed;
                }
            }
            const auto name = [&](std::pair<int32_t, int32_t> I) {
                return QStringLiteral("%1 panel %2 item %3 \"%4\"")
                    .arg(cls)
                    .arg(I.first)
                    .arg(I.second)
                    .arg(shown.Panel(I.first)->Item(I.second)->Caption)
                    .toStdString();
            };
            for (const auto& [item, lines] : fields) {
                EXPECT_FALSE(lines.empty()) << name(item) << ": no edit of it was taken";
                for (const auto& [other, otherLines] : fields) {
                    if (!(item < other) || together(cls, item, other)) continue;
                    if (const TField* f = sharedField(lines, otherLines))
                        ADD_FAILURE() << "the edits of " << name(item) << " and of " << name(other)
                                      << " both change \"" << f->first.trimmed().toStdString() << "\"";
                }
            }
        }
    }

    /// The example project with what its panels show rounded or not at all.
    std::unique_ptr<TProject> exampleWithFineValues() {
        TProjectOpenResult r = TProject::Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"));
        EXPECT_EQ(r.Status, lsOk) << r.Message.toStdString();
        if (!r.Project) return nullptr;
        TProject& p = *r.Project;
        for (int32_t h = 0; h < p.Count(); ++h) {
            TProfil* b = p.Profil(h);
            b->SetFPAltitude(98.472 + h);
            b->SetNNAltitude(101.125 + h);
            b->SetX(458312.475 + h);
            b->SetHoch(5712345.125 + h);
            b->SetTextWidthRight(b->TextWidthRight() + 5);
            b->SetStratWidth(87);
            if (TStadiaRod* staff = b->MessLatte()) {
                staff->SetAutoScale(false);
                staff->SetScaleUnit(0.125);
            }
            if (b->NumLayers() > 0) b->Layer(0)->SetHBA1(9999); // not in the library
            if (b->SpSymbols())
                for (int32_t i = 0; i < b->SpSymbols()->Count(); ++i)
                    if (auto* s = dynamic_cast<TSpecialSymbol*>(b->SpSymbols()->DrawItem(i)))
                        s->SetXUserOffSet(s->GetXUserOffSet() + 3);
        }
        return std::move(r.Project);
    }
};

TEST_F(PanelEditsOneField, ExampleProject) {
    const std::unique_ptr<TProject> p = exampleWithFineValues();
    ASSERT_TRUE(p);
    checkProject(*p, [](const TPlace&) { return true; });
}

// Of each generated project the objects of one borehole (another for each seed) and those of the
// project.
TEST_F(PanelEditsOneField, GeneratedProjects) {
    for (const uint32_t seed : test::GeneratedSeeds()) {
        const std::unique_ptr<TProject> p = test::GenerateProject(seed, test::TGeneratedProjectOptions::Small());
        ASSERT_TRUE(p);
        SCOPED_TRACE(testing::Message() << "seed " << seed << ": " << test::Summary(*p).toStdString());
        const int32_t hole = p->Count() > 0 ? int32_t((seed - 1) % uint32_t(p->Count())) : -1;
        checkProject(*p, [hole](const TPlace& At) { return At.Hole < 0 || At.Hole == hole; });
        if (HasFatalFailure()) return;
    }
}

} // namespace
