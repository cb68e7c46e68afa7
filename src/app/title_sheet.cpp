#include "app/title_sheet.h"

#include "core/borehole/borehole.h"
#include "core/foundation/xml_reader_check.h"
#include "core/project/project.h"
#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/read_file.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <zip.h>

namespace kv::app {

namespace {

constexpr zip_uint64_t MaxDocxEntry = 32u * 1024u * 1024u;
const QString BoxEmpty = QString(QChar(0x2610));
const QString BoxChecked = QString(QChar(0x2612));

/// The program's general number format with up to Precision significant digits.
QString generalNumber(double Value, int Precision) {
    const QString s = FloatToStrGeneral(Value, Precision);
    return s.contains(QLatin1Char('E')) ? FloatToStrFixed(Value, 0, 2) : s;
}

QString fixed2(double Value) {
    return FloatToStrFixed(Value, 0, 2);
}

[[noreturn]] void cannotRead(const QString& File) {
    throw EReadError(QStringLiteral("Die Vorlage \"%1\" kann nicht gelesen werden.").arg(File));
}

QByteArray zipEntry(zip_t* Zip, const char* Name, const QString& File) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(Zip, Name, 0, &st) != 0) return {};
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > MaxDocxEntry) cannotRead(File);
    zip_file_t* f = zip_fopen(Zip, Name, 0);
    if (!f) cannotRead(File);
    QByteArray data(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    const zip_int64_t n = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) cannotRead(File);
    return data;
}

/// The node after N in document order, skipping N's children when Skip.
QDomNode nextInOrder(const QDomNode& N, bool Skip) {
    if (!Skip && N.hasChildNodes()) return N.firstChild();
    QDomNode n = N;
    while (!n.isNull()) {
        if (!n.nextSibling().isNull()) return n.nextSibling();
        n = n.parentNode();
    }
    return {};
}

/// What a bookmark encloses: its runs and its form check boxes.
struct TRange {
    QDomElement Start;
    QList<QDomElement> Runs;
    QList<QDomElement> CheckBoxes;
};

QList<TRange> bookmarks(QDomDocument& Doc, const QString& Name) {
    QList<TRange> result;
    const QDomNodeList starts = Doc.elementsByTagName(QStringLiteral("w:bookmarkStart"));
    for (int i = 0; i < starts.size(); ++i) {
        QDomElement s = starts.at(i).toElement();
        if (s.attribute(QStringLiteral("w:name")) != Name) continue;
        const QString id = s.attribute(QStringLiteral("w:id"));
        TRange r;
        r.Start = s;
        for (QDomNode n = nextInOrder(s, true); !n.isNull();) {
            const QDomElement e = n.toElement();
            if (e.tagName() == QLatin1String("w:bookmarkEnd") && e.attribute(QStringLiteral("w:id")) == id) break;
            if (e.tagName() == QLatin1String("w:r")) {
                r.Runs << e;
                const QDomNodeList boxes = e.elementsByTagName(QStringLiteral("w:checkBox"));
                for (int k = 0; k < boxes.size(); ++k)
                    r.CheckBoxes << boxes.at(k).toElement();
                n = nextInOrder(n, true);
                continue;
            }
            n = nextInOrder(n, false);
        }
        result << r;
    }
    return result;
}

QDomElement textRun(QDomDocument& Doc, const QString& Text, const QDomElement& Model) {
    QDomElement run = Doc.createElement(QStringLiteral("w:r"));
    const QDomElement rPr = Model.isNull() ? QDomElement() : Model.firstChildElement(QStringLiteral("w:rPr"));
    if (!rPr.isNull()) run.appendChild(rPr.cloneNode(true));
    QDomElement t = Doc.createElement(QStringLiteral("w:t"));
    t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    t.appendChild(Doc.createTextNode(Text));
    run.appendChild(t);
    return run;
}

void fillText(QDomDocument& Doc, TRange& R, const QString& Text) {
    const QDomElement model = R.Runs.isEmpty() ? QDomElement() : R.Runs.first();
    QDomElement run = textRun(Doc, Text, model);
    QDomNode parent = R.Start.parentNode();
    if (parent.toElement().tagName() == QLatin1String("w:p")) {
        parent.insertAfter(run, R.Start);
    } else if (!R.Runs.isEmpty()) {
        R.Runs.first().parentNode().insertBefore(run, R.Runs.first());
    } else {
        return; // a bookmark between paragraphs without text: nothing to fill
    }
    for (QDomElement& r : R.Runs)
        r.parentNode().removeChild(r);
}

void fillCheckBox(QDomDocument& Doc, TRange& R) {
    if (!R.CheckBoxes.isEmpty()) {
        for (QDomElement& box : R.CheckBoxes) {
            for (QDomElement c = box.firstChildElement(QStringLiteral("w:checked")); !c.isNull();
                 c = box.firstChildElement(QStringLiteral("w:checked")))
                box.removeChild(c);
            QDomElement checked = Doc.createElement(QStringLiteral("w:checked"));
            box.appendChild(checked);
        }
        return;
    }
    for (QDomElement& r : R.Runs) {
        const QDomNodeList ts = r.elementsByTagName(QStringLiteral("w:t"));
        for (int i = 0; i < ts.size(); ++i) {
            QDomElement t = ts.at(i).toElement();
            if (t.text().contains(BoxEmpty)) {
                const QString text = t.text().replace(BoxEmpty, BoxChecked);
                while (t.hasChildNodes())
                    t.removeChild(t.firstChild());
                t.appendChild(Doc.createTextNode(text));
                return;
            }
        }
    }
    fillText(Doc, R, BoxChecked);
}

/// The document protection for form filling in word/settings.xml.
QByteArray protectForForms(const QByteArray& Settings) {
    QDomDocument doc;
    if (Settings.isEmpty() || !doc.setContent(Settings)) return Settings;
    QDomElement root = doc.documentElement();
    QDomElement p = root.firstChildElement(QStringLiteral("w:documentProtection"));
    if (p.isNull()) {
        p = doc.createElement(QStringLiteral("w:documentProtection"));
        // before the settings that follow the protection in the schema
        static const char* const later[] = {"w:autoFormatOverride", "w:styleLockTheme", "w:styleLockQFSet",
                                            "w:defaultTabStop",     "w:autoHyphenation", "w:characterSpacingControl",
                                            "w:compat",             "w:rsids"};
        QDomElement before;
        for (QDomElement c = root.firstChildElement(); !c.isNull() && before.isNull(); c = c.nextSiblingElement())
            for (const char* l : later)
                if (c.tagName() == QLatin1String(l)) {
                    before = c;
                    break;
                }
        if (before.isNull())
            root.appendChild(p);
        else
            root.insertBefore(p, before);
    }
    p.setAttribute(QStringLiteral("w:edit"), QStringLiteral("forms"));
    p.setAttribute(QStringLiteral("w:enforcement"), QStringLiteral("1"));
    return doc.toByteArray(-1);
}

/// The template's bytes, through the reading door.
QByteArray templateBytes(const QString& File) {
    QByteArray bytes;
    if (QString why; !TryReadFileBytes(File, ReadBound::Template, bytes, &why))
        throw EReadError(QStringLiteral("Die Vorlage \"%1\" kann nicht gelesen werden. %2").arg(File, why));
    return bytes;
}

QDomDocument readDocument(const QByteArray& Bytes, const QString& File, QByteArray* Settings) {
    zip_error_t zerror;
    zip_error_init(&zerror);
    zip_source_t* source =
        zip_source_buffer_create(Bytes.constData(), zip_uint64_t(Bytes.size()), 0, &zerror);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &zerror) : nullptr;
    zip_error_fini(&zerror);
    if (!zip) {
        if (source) zip_source_free(source);
        cannotRead(File);
    }
    QByteArray xml;
    try {
        xml = zipEntry(zip, "word/document.xml", File);
        if (Settings) *Settings = zipEntry(zip, "word/settings.xml", File);
    } catch (...) {
        zip_discard(zip);
        throw;
    }
    zip_discard(zip);
    QDomDocument doc;
    try {
        CheckXmlDocument(xml);
    } catch (const EReadError&) {
        cannotRead(File);
    }
    if (xml.isEmpty() || !doc.setContent(xml)) cannotRead(File);
    return doc;
}

} // namespace

QList<TTitleSheetField> TitleSheetFields(const TProject& Project) {
    QList<TTitleSheetField> f;
    auto text = [&f](const char* Name, const QString& Text) { f.append({QString::fromUtf8(Name), Text, false}); };
    auto box = [&f](const char* Name) { f.append({QString::fromUtf8(Name), QString(), true}); };
    text("Aktenzeichen", Project.AZ());
    text("Objekt", Project.Name());
    text("Auftraggeber", Project.Client);
    const TProfil* p = Project.Activ();
    if (!p) return f;
    text("Seitenzahl", QString::number(p->GetLogFormMaxPages()));
    text("Rechts", MetresToStr(p->Rechts()));
    text("Hoch", MetresToStr(p->Hoch()));
    text("LageX", MetresToStr(p->X()));
    text("LageY", MetresToStr(p->Y()));
    text("NNHöhe", fixed2(p->GetAltitudeOf(taSealevel)));
    text("FPHöhe", QStringLiteral("FP = ") + fixed2(p->GetAltitudeOf(taBenchmark)));
    text("BohrungNr", p->Name());
    text("Datum", p->DateText());
    text("Neigung", p->Neigung());
    text("Tiefe", generalNumber(p->GetMaxDepth(), 15));
    const int type = int(p->BoreholeType());
    if (type == 0 || (type >= 2 && type <= 8)) box("TypBohrung");
    if (type == 1) box("TypSchurf");
    if (type >= 9 && type <= 11) {
        box("TypAndere");
        text("Aufschluss", BoreholeTypeAbbrev(p->BoreholeType()));
    }
    text("Techniker", p->Bearbeiter());
    box("Schichtenverzeichnis");
    box("AndereProtokolle");
    text("Protokolle", QStringLiteral("Graphische Darstellung nach DIN 4023"));
    const double water = p->GetTopWaterlevel();
    if (!std::isnan(water)) text("Grundwasser", generalNumber(water, 15));
    return f;
}

QString FindTitleSheetTemplate(const QString& Setting, const QString& DataFolder, const QString& ProgramFolder) {
    if (Setting.isEmpty()) return QString();
    const QFileInfo given(Setting);
    if (given.isAbsolute() && given.isFile()) return given.absoluteFilePath();
    const QString name = given.fileName();
    QStringList names{name};
    const QString ext = given.suffix().toUpper();
    if (ext == QLatin1String("DOT") || ext == QLatin1String("DOTX"))
        names << given.completeBaseName() + QStringLiteral(".docx");
    for (const QString& folder : {DataFolder, ProgramFolder}) {
        if (folder.isEmpty() || !QFileInfo(folder).isAbsolute()) continue;
        for (const QString& n : names) {
            const QString path = QDir(folder).filePath(n);
            if (QFileInfo(path).isFile()) return path;
        }
    }
    return QString();
}

void FillTitleSheet(const QString& Template, const QString& Output, const QList<TTitleSheetField>& Fields) {
    QByteArray settings;
    const QByteArray original = templateBytes(Template);
    QDomDocument doc = readDocument(original, Template, &settings);
    for (const TTitleSheetField& field : Fields)
        for (TRange& r : bookmarks(doc, field.Name)) {
            if (field.CheckBox)
                fillCheckBox(doc, r);
            else
                fillText(doc, r, field.Text);
        }
    const QByteArray xml = doc.toByteArray(-1);
    const QByteArray protectedSettings = protectForForms(settings);

    // the template is copied into a scratch file and changed there; it then replaces the output
    const QString failed = QStringLiteral("Das Kopfblatt \"%1\" kann nicht geschrieben werden. %2");
    TScratchFile scratch(Output, failed);
    const QString temp = scratch.Name();
    {
        QFile copy(temp);
        if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) || copy.write(original) != original.size())
            throw EWriteError(
                QStringLiteral("Das Kopfblatt \"%1\" kann nicht geschrieben werden.").arg(Output));
    }
    QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner);
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(temp).constData(), 0, &error);
    auto fail = [&] {
        if (zip) zip_discard(zip);
        throw EWriteError(QStringLiteral("Das Kopfblatt \"%1\" kann nicht geschrieben werden.").arg(Output));
    };
    if (!zip) fail();
    auto replace = [&](const char* Name, const QByteArray& Data) {
        zip_source_t* src = zip_source_buffer(zip, Data.constData(), zip_uint64_t(Data.size()), 0);
        if (!src) return false;
        if (zip_file_add(zip, Name, src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(src);
            return false;
        }
        return true;
    };
    if (!replace("word/document.xml", xml)) fail();
    if (!settings.isEmpty() && !replace("word/settings.xml", protectedSettings)) fail();
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        zip = nullptr;
        fail();
    }
    scratch.Save(failed, failed);
}

QList<TTitleSheetField> ReadTitleSheetBookmarks(const QString& File) {
    QDomDocument doc = readDocument(templateBytes(File), File, nullptr);
    QList<TTitleSheetField> result;
    const QDomNodeList starts = doc.elementsByTagName(QStringLiteral("w:bookmarkStart"));
    QStringList names;
    for (int i = 0; i < starts.size(); ++i)
        names << starts.at(i).toElement().attribute(QStringLiteral("w:name"));
    for (const QString& name : names)
        for (const TRange& r : bookmarks(doc, name)) {
            TTitleSheetField f;
            f.Name = name;
            for (const QDomElement& run : r.Runs) {
                const QDomNodeList ts = run.elementsByTagName(QStringLiteral("w:t"));
                for (int i = 0; i < ts.size(); ++i)
                    f.Text += ts.at(i).toElement().text();
            }
            for (const QDomElement& box : r.CheckBoxes)
                if (!box.firstChildElement(QStringLiteral("w:checked")).isNull()) f.CheckBox = true;
            if (f.Text.contains(BoxChecked)) f.CheckBox = true;
            result << f;
        }
    return result;
}

} // namespace kv::app
