// mksymbols: builds the shipped data folder from its readable sources.
//   mksymbols SOURCE_FOLDER OUTPUT_FOLDER
// SOURCE_FOLDER (data/src) holds
//   symbols.txt   the symbol library, one entry per symbol (format below)  -> KV7Symbole.SYB, SEPTABLE.TXT
//   separators.txt  the separators of the abbreviation parser                 -> kv7.spr
//   stratigraphy.txt  the stratigraphic units, in the program's stratigraphy text-import form (a header
//                 line, then full name TAB abbreviation TAB level TAB red TAB green TAB blue)
//                                                          -> KV7STRATIGRAPHIE.KVS and its twin
//                                                          KV7STRATIGRAPHIE.xml
//   lists/*       the plain text files (choice lists, word list, legend tables), UTF-8 with LF ends;
//                 written under the same names in Windows-1252 with CR LF ends, as the program reads them
// Everything goes through the program's own classes: the symbols are built as TSymbol objects and
// written by TSymbolList, the SEP table by TSymbolList::CreateSEPTable, the separators by
// TTVParser::WriteBreakers, the stratigraphy is read by TStratalist::LoadFromTxt and written as object
// stream and XML twin.
//
// separators.txt: one separator a line, in the order they split the text: the separator and its
// replacement, each in double quotes, then "danach" (the replacement follows the piece before the
// separator) or "davor" (it goes in front of that piece). '#' starts a comment line.
//
// symbols.txt: lines, blanks separate the words; a line whose first non-blank character is '#' is a
// comment. "symbol ID" starts an entry; the lines after it up to the next "symbol" belong to it:
//   hba NAME | SIGN          main-soil name and sign          nba NAME | SIGN    secondary-soil forms
//   sep CODE;CODE            SEP short codes                 kind
//   softrock|hardrock|special|user1|user2|well|layer method dominant|regular|random size W H   (cell in 1/10
//   mm, default 100 100) color #RRGGBB | none     colour of colour fills          field soil|usual|geo (layer
//   text of the names) background white         paint the cell white before drawing pen #RRGGBB WIDTH
//   [solid|dash|dot|dashdot|dashdotdot|clear]   pen of the actions that follow brush none | #RRGGBB     brush
//   of the actions that follow (none = not filled)
// and the actions, coordinates in 1/10 mm from the cell's top-left corner, y downwards:
//   line X1 Y1 X2 Y2        rect X1 Y1 X2 Y2        roundrect X1 Y1 X2 Y2 RX RY     ellipse X1 Y1 X2 Y2
//   circle CX CY R          dot CX CY R  (a circle filled with the pen colour)
//   polyline X Y X Y ...    polygon X Y X Y ...     (3 to 10 points)
//   arc|chord|pie X1 Y1 X2 Y2 X3 Y3 X4 Y4
// Every action must lie inside its cell, so that tiles join without overlapping.

#include "core/class_registration.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/settings/abbreviation_parser.h"
#include "core/settings/parser_separator.h"
#include "core/settings/stratigraphy.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>
#include <map>
#include <memory>

using namespace kv;

namespace {

constexpr int MaxNameLength = 40; // what the symbol dialog accepts
constexpr int MaxSignLength = 7;

class SourceError : public Exception {
public:
    SourceError(const QString& File, int Line, const QString& Text)
        : Exception(QString("%1:%2: %3").arg(File).arg(Line).arg(Text)) {}
};

QString readUtf8(const QString& FileName) {
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EFOpenError(
            QString("Datei \"%1\" kann nicht geöffnet werden: %2").arg(FileName, f.errorString()));
    QByteArray b = f.readAll();
    if (b.startsWith("\xEF\xBB\xBF")) b = b.mid(3);
    return QString::fromUtf8(b);
}

/// Reads symbols.txt into a library.
class SymbolSource {
public:
    explicit SymbolSource(const QString& FileName) : fFile(QFileInfo(FileName).fileName()) {
        const QStringList lines = readUtf8(FileName).split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            fLine = i + 1;
            QString line = lines[i].trimmed();
            if (line.isEmpty() || line.startsWith('#')) continue;
            parseLine(line);
        }
        finishSymbol();
    }

    std::unique_ptr<TSymbolList> Library = std::make_unique<TSymbolList>();

private:
    QString fFile;
    int fLine = 0;
    TSymbol* fSymbol = nullptr; // owned by Library
    int fSymbolLine = 0;
    QSet<int32_t> fIDs;
    TColor fPenColor = clBlack;
    int32_t fPenWidth = 1;
    TPenStyle fPenStyle = psSolid;
    bool fBrushClear = true;
    TColor fBrushColor = clWhite;
    std::vector<std::pair<TDrawAction*, int>> fActions; // of the current symbol, with their lines

    [[noreturn]] void fail(const QString& Text) const { throw SourceError(fFile, fLine, Text); }

    int32_t toInt(const QString& s) const {
        bool ok = false;
        int v = s.toInt(&ok);
        if (!ok) fail(QString("\"%1\" ist keine ganze Zahl").arg(s));
        return v;
    }

    TColor toColor(const QString& s) const {
        static const QRegularExpression rgb("^#([0-9A-Fa-f]{6})$");
        QRegularExpressionMatch m = rgb.match(s);
        if (!m.hasMatch()) fail(QString("\"%1\" ist keine Farbe der Form #RRGGBB").arg(s));
        uint v = m.captured(1).toUInt(nullptr, 16);
        return RGBColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }

    template <class Map> auto pick(const Map& m, const QString& key, const char* what) const {
        auto it = m.find(key);
        if (it == m.end()) {
            QStringList names;
            for (const auto& [k, v] : m)
                names << k;
            fail(QString("%1 \"%2\" unbekannt (%3)").arg(what, key, names.join(", ")));
        }
        return it->second;
    }

    /// "NAME | SIGN" of the names lines.
    std::pair<QString, QString> nameAndSign(const QString& rest) const {
        QStringList parts = rest.split('|');
        if (parts.size() != 2) fail("erwartet: NAME | KÜRZEL");
        QString name = parts[0].trimmed(), sign = parts[1].trimmed();
        if (name.size() > MaxNameLength) fail(QString("Name länger als %1 Zeichen").arg(MaxNameLength));
        if (sign.size() > MaxSignLength) fail(QString("Kürzel länger als %1 Zeichen").arg(MaxSignLength));
        return {name, sign};
    }

    void needSymbol() const {
        if (!fSymbol) fail("Angabe vor dem ersten \"symbol\"");
    }

    std::vector<int32_t> numbers(const QStringList& w, int count) const {
        if (count >= 0 && w.size() - 1 != count) fail(QString("%1 erwartet %2 Zahlen").arg(w[0]).arg(count));
        std::vector<int32_t> v;
        for (int i = 1; i < w.size(); ++i)
            v.push_back(toInt(w[i]));
        return v;
    }

    template <class T> T* add() {
        auto* a = new T();
        a->PenColor = fPenColor;
        a->PenWidth = fPenWidth;
        a->PenStyle = fPenStyle;
        a->BrushStyle = fBrushClear ? bsClear : bsSolid;
        a->BrushColor = fBrushColor;
        fSymbol->Add(a);
        fActions.emplace_back(a, fLine);
        return a;
    }

    template <class T> void box(const std::vector<int32_t>& v) {
        T* a = add<T>();
        a->X1 = v[0];
        a->Y1 = v[1];
        a->X2 = v[2];
        a->Y2 = v[3];
    }

    template <class T> void points(const std::vector<int32_t>& v) {
        if (v.size() % 2 != 0) fail("ungerade Anzahl Koordinaten");
        int n = static_cast<int>(v.size() / 2);
        if (n < 3 || n > TDrawPolyLine::MaxPoints) fail("3 bis 10 Punkte erwartet (zwei Punkte: line)");
        T* a = add<T>();
        a->NumPoints = n;
        for (int i = 0; i < n; ++i)
            a->Points[i] = TPoint{v[2 * i], v[2 * i + 1]};
    }

    void parseLine(const QString& line) {
        static const QRegularExpression blanks("\\s+");
        QStringList w = line.split(blanks, Qt::SkipEmptyParts);
        const QString key = w[0];
        const QString rest = line.mid(key.size()).trimmed();
        if (key == "symbol") {
            finishSymbol();
            if (w.size() != 2) fail("erwartet: symbol NUMMER");
            int32_t id = toInt(w[1]);
            if (id <= 0) fail("die Nummer eines Symbols muss größer als 0 sein");
            if (fIDs.contains(id)) fail(QString("Symbol %1 kommt zweimal vor").arg(id));
            fIDs.insert(id);
            fSymbol = new TSymbol();
            fSymbol->ID = id;
            Library->Add(fSymbol);
            fSymbolLine = fLine;
            fPenColor = clBlack;
            fPenWidth = 1;
            fPenStyle = psSolid;
            fBrushClear = true;
            fBrushColor = clWhite;
            return;
        }
        needSymbol();
        if (key == "hba") {
            std::tie(fSymbol->NameHBA, fSymbol->ShortNameHBA) = nameAndSign(rest);
        } else if (key == "nba") {
            std::tie(fSymbol->NameNBA, fSymbol->ShortNameNBA) = nameAndSign(rest);
        } else if (key == "sep") {
            fSymbol->SepShortCut = rest;
        } else if (key == "kind") {
            static const std::map<QString, TSymbolKind> kinds{
                {"layer", skLayer},       {"softrock", skSoftrock},
                {"hardrock", skHardrock}, {"special", skSpecialSymbol},
                {"user1", skUser1},       {"user2", skUser2},
                {"well", skAusbau}};
            fSymbol->Kind = pick(kinds, rest, "Art");
        } else if (key == "method") {
            static const std::map<QString, TDrawMethod> methods{
                {"dominant", dmDominant}, {"regular", dmRegular}, {"random", dmRandom}};
            fSymbol->DrawMethod = pick(methods, rest, "Füllweise");
        } else if (key == "size") {
            std::vector<int32_t> v = numbers(w, 2);
            if (v[0] <= 0 || v[1] <= 0) fail("die Zelle muss eine Fläche haben");
            fSymbol->SetRealwidth(v[0]);
            fSymbol->SetRealheight(v[1]);
        } else if (key == "color") {
            fSymbol->Color = rest == "none" ? clNone : toColor(rest);
        } else if (key == "field") {
            static const std::map<QString, TSymbolFieldType> fields{
                {"soil", sfSoilDesc}, {"usual", sfUsualName}, {"geo", sfGeoName}};
            fSymbol->SetDescField(pick(fields, rest, "Feld"));
        } else if (key == "background") {
            if (rest != "white") fail("erwartet: background white");
            fSymbol->DeleteBackground = true;
        } else if (key == "pen") {
            if (w.size() < 3 || w.size() > 4) fail("erwartet: pen #RRGGBB BREITE [STIL]");
            fPenColor = toColor(w[1]);
            fPenWidth = toInt(w[2]);
            if (fPenWidth < 0) fail("negative Strichbreite");
            static const std::map<QString, TPenStyle> styles{
                {"solid", psSolid},           {"dash", psDash},  {"dot", psDot}, {"dashdot", psDashDot},
                {"dashdotdot", psDashDotDot}, {"clear", psClear}};
            fPenStyle = w.size() == 4 ? pick(styles, w[3], "Linienstil") : psSolid;
        } else if (key == "brush") {
            fBrushClear = rest == "none";
            if (!fBrushClear) fBrushColor = toColor(rest);
        } else if (key == "line") {
            box<TDrawLine>(numbers(w, 4));
        } else if (key == "rect") {
            box<TDrawRect>(numbers(w, 4));
        } else if (key == "ellipse") {
            box<TDrawEllipse>(numbers(w, 4));
        } else if (key == "roundrect") {
            std::vector<int32_t> v = numbers(w, 6);
            box<TDrawRoundRect>(v);
            auto* a = static_cast<TDrawRoundRect*>(fActions.back().first);
            a->X3 = v[4];
            a->Y3 = v[5];
        } else if (key == "circle" || key == "dot") {
            std::vector<int32_t> v = numbers(w, 3);
            if (v[2] <= 0) fail("der Radius muss größer als 0 sein");
            box<TDrawCircle>({v[0] - v[2], v[1] - v[2], v[0] + v[2], v[1] + v[2]});
            if (key == "dot") {
                TDrawAction* a = fActions.back().first;
                a->BrushStyle = bsSolid;
                a->BrushColor = a->PenColor;
            }
        } else if (key == "polyline") {
            points<TDrawPolyLine>(numbers(w, -1));
        } else if (key == "polygon") {
            points<TDrawPolygon>(numbers(w, -1));
        } else if (key == "arc" || key == "chord" || key == "pie") {
            std::vector<int32_t> v = numbers(w, 8);
            TDrawArc* a = key == "arc"     ? add<TDrawArc>()
                          : key == "chord" ? static_cast<TDrawArc*>(add<TDrawChord>())
                                           : static_cast<TDrawArc*>(add<TDrawPie>());
            a->X1 = v[0], a->Y1 = v[1], a->X2 = v[2], a->Y2 = v[3];
            a->X3 = v[4], a->Y3 = v[5], a->X4 = v[6], a->Y4 = v[7];
        } else {
            fail(QString("unbekannte Angabe \"%1\"").arg(key));
        }
    }

    /// Every point of the actions must lie in the cell.
    void checkInside() {
        const int32_t w = fSymbol->GetRealwidth(), h = fSymbol->GetRealheight();
        for (auto [a, line] : fActions) {
            std::vector<TPoint> pts;
            if (auto* l = dynamic_cast<TDrawLine*>(a))
                pts = {{l->X1, l->Y1}, {l->X2, l->Y2}};
            else if (auto* p = dynamic_cast<TDrawPolyLine*>(a))
                pts.assign(p->Points.begin(), p->Points.begin() + p->NumPoints);
            else if (auto* c = dynamic_cast<TDrawArc*>(a))
                pts = {{c->X1, c->Y1}, {c->X2, c->Y2}};
            for (const TPoint& pt : pts)
                if (pt.X < 0 || pt.Y < 0 || pt.X > w || pt.Y > h) {
                    fLine = line;
                    fail(QString("Punkt (%1, %2) liegt außerhalb der Zelle %3 x %4")
                             .arg(pt.X)
                             .arg(pt.Y)
                             .arg(w)
                             .arg(h));
                }
        }
    }

    void finishSymbol() {
        if (!fSymbol) return;
        checkInside();
        // Signs drawn by number need no names; every other symbol is chosen by its names.
        bool named = !fSymbol->NameHBA.isEmpty() || !fSymbol->NameNBA.isEmpty();
        if (!named && fSymbol->Kind != skSpecialSymbol) {
            fLine = fSymbolLine;
            fail(QString("Symbol %1 hat keinen Namen").arg(fSymbol->ID));
        }
        fActions.clear();
        fSymbol = nullptr;
    }
};

/// One plain text file: UTF-8 in, Windows-1252 with CR LF out. Returns its lines.
QStringList convertList(const QString& Source, const QString& Target) {
    QString text = readUtf8(Source);
    text.replace("\r\n", "\n");
    if (text.endsWith('\n')) text.chop(1);
    QStringList lines = text.split('\n');
    const QString name = QFileInfo(Source).fileName();
    for (int i = 0; i < lines.size(); ++i)
        if (FromWin1252(ToWin1252(lines[i])) != lines[i])
            throw SourceError(name, i + 1, "Zeichen, die Windows-1252 nicht kennt");
    TStringList out;
    for (const QString& l : lines)
        out.Add(l);
    out.SaveToFile(Target);
    return lines;
}

/// The word list must load without the duplicate message: one TAB per entry, each abbreviation once.
void checkWordList(const QString& Name, const QStringList& Lines) {
    QSet<QString> seen;
    for (int i = 0; i < Lines.size(); ++i) {
        qsizetype tab = Lines[i].indexOf('\t');
        if (tab < 0) throw SourceError(Name, i + 1, "Zeile ohne TAB zwischen Abkürzung und Langtext");
        QString abk = Lines[i].left(tab);
        if (seen.contains(abk))
            throw SourceError(Name, i + 1, QString("Abkürzung \"%1\" kommt zweimal vor").arg(abk));
        seen.insert(abk);
    }
}

/// separators.txt into the parser's separators file.
void buildSeparators(const QString& Source, const QString& Target) {
    static const QRegularExpression entry(R"re(^"([^"]*)"\s+"([^"]*)"\s+(danach|davor)$)re");
    const QString name = QFileInfo(Source).fileName();
    const QStringList lines = readUtf8(Source).split('\n');
    TTVParser parser;
    parser.Breakers.FreeAll();
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        QRegularExpressionMatch m = entry.match(line);
        if (!m.hasMatch())
            throw SourceError(name, i + 1, "erwartet: \"TRENNZEICHEN\" \"ERSATZ\" danach|davor");
        if (m.captured(1).isEmpty()) throw SourceError(name, i + 1, "leeres Trennzeichen");
        parser.Breakers.Add(new TBreaker(m.captured(1), m.captured(2), m.captured(3) == "danach"));
    }
    if (parser.BreakerCount() == 0) throw SourceError(name, 1, "keine Trennzeichen");
    parser.WriteBreakers(Target);
}

/// stratigraphy.txt into the stratigraphy file and its XML twin.
void buildStratigraphy(const QString& Source, const QString& Target) {
    TStratalist strata;
    if (!strata.LoadFromTxt(Source))
        throw SourceError(QFileInfo(Source).fileName(), 1, "keine Einheit der obersten Ebene");
    strata.SaveToStream(Target);
    strata.SaveToXML(QFileInfo(Target).path() + '/' + QFileInfo(Target).completeBaseName() + ".xml");
}

int usage() {
    std::fprintf(stderr, "Aufruf: mksymbols QUELLORDNER ZIELORDNER\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() != 2) return usage();
    RegisterAllClasses();
    const QDir src(args[0]);
    const QString out = QDir(args[1]).absolutePath() + '/';
    try {
        if (!QDir().mkpath(out))
            throw EFCreateError(QString("Ordner \"%1\" kann nicht angelegt werden").arg(out));

        SymbolSource symbols(src.filePath("symbols.txt"));
        symbols.Library->SaveToStream(out + "KV7Symbole.SYB");
        SetDataFolder(out);
        symbols.Library->CreateSEPTable();

        if (QFileInfo::exists(src.filePath("separators.txt")))
            buildSeparators(src.filePath("separators.txt"), out + "kv7.spr");
        if (QFileInfo::exists(src.filePath("stratigraphy.txt")))
            buildStratigraphy(src.filePath("stratigraphy.txt"), out + "KV7STRATIGRAPHIE.KVS");

        const QDir lists(src.filePath("lists"));
        for (const QFileInfo& f : lists.entryInfoList(QDir::Files, QDir::Name)) {
            QStringList lines = convertList(f.filePath(), out + f.fileName());
            if (f.fileName() == "words.txt") checkWordList(f.fileName(), lines);
        }
        return 0;
    } catch (const Exception& e) {
        std::fprintf(stderr, "mksymbols: %s\n", e.Message().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mksymbols: %s\n", e.what());
    }
    return 1;
}
