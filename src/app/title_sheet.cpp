/*
 * Collects the values of the title sheet from a project, locates the template, and has it filled
 * or its bookmarks read. The document itself is handled by the reader program: FillTitleSheet
 * sends it records and saves the one document that comes back, while ReadTitleSheetBookmarks turns
 * each returned record into a field. Replies are checked for their shape before use, and one that
 * does not fit raises EReadError naming the template.
 */
#include "app/title_sheet.h"

#include "core/borehole/borehole.h"
#include "core/project/project.h"
#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/foreign_reader.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/read_file.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace kv::app {

namespace {

/// The program's general number format with up to Precision significant digits.
QString generalNumber(double Value, int Precision) {
    const QString s = FloatToStrGeneral(Value, Precision);
    // A text in exponent form is replaced by one with fixed decimals, so a value tiny enough to
    // need an exponent appears as zero.
    return s.contains(QLatin1Char('E')) ? FloatToStrFixed(Value, 0, 2) : s;
}

QString fixed2(double Value) {
    return FloatToStrFixed(Value, 0, 2);
}

[[noreturn]] void cannotRead(const QString& File) {
    throw EReadError(QStringLiteral("Die Vorlage \"%1\" kann nicht gelesen werden.").arg(File));
}

/// The template's bytes, through the reading door.
QByteArray templateBytes(const QString& File) {
    QByteArray bytes;
    if (QString why; !TryReadFileBytes(File, ReadBound::Template, bytes, &why))
        throw EReadError(QStringLiteral("Die Vorlage \"%1\" kann nicht gelesen werden. %2").arg(File, why));
    return bytes;
}

/// The records of the reader program for a template (libzip and the XML reader run there).
QList<QStringList> readTemplate(const QString& Kind, const QByteArray& Bytes, const QString& File) {
    const TForeignReading reading = RunForeignReader(Kind, Bytes, File);
    // For a refusal, Problem is thrown unchanged; for other failures it is only the reason, so the
    // sentence naming the template is put before it.
    if (reading.Refused) throw EReadError(reading.Problem);
    if (!reading.Ok)
        throw EReadError(QStringLiteral("Die Vorlage \"%1\" kann nicht gelesen werden. %2").arg(File, reading.Problem));
    return reading.Records;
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
    // Without an active borehole the list ends here, with just the three project fields.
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
    // The number of the type selects the box: 0 and 2 to 8 give TypBohrung, 1 gives TypSchurf, 9
    // to 11 give TypAndere together with the abbreviation. Any other number adds no type field.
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
    // NaN stands for no water level; a level of 0 is a real value and is written.
    const double water = p->GetTopWaterlevel();
    if (!std::isnan(water)) text("Grundwasser", generalNumber(water, 15));
    return f;
}

QString FindTitleSheetTemplate(const QString& Setting, const QString& DataFolder, const QString& ProgramFolder) {
    if (Setting.isEmpty()) return QString();
    const QFileInfo given(Setting);
    if (given.isAbsolute() && given.isFile()) return given.absoluteFilePath();
    // From here on only the file name counts: a relative setting such as "sub/a.docx" is searched
    // for as "a.docx".
    const QString name = given.fileName();
    QStringList names{name};
    const QString ext = given.suffix().toUpper();
    // "Kopf.v2.dot" is tried under its own name first and then as "Kopf.v2.docx", since
    // completeBaseName cuts only the last suffix. Both names are tried in the data folder before
    // the program folder.
    if (ext == QLatin1String("DOT") || ext == QLatin1String("DOTX"))
        names << given.completeBaseName() + QStringLiteral(".docx");
    for (const QString& folder : {DataFolder, ProgramFolder}) {
        // A relative folder would be resolved against the working folder, so it is skipped like an
        // empty one.
        if (folder.isEmpty() || !QFileInfo(folder).isAbsolute()) continue;
        for (const QString& n : names) {
            const QString path = QDir(folder).filePath(n);
            if (QFileInfo(path).isFile()) return path;
        }
    }
    return QString();
}

void FillTitleSheet(const QString& Template, const QString& Output, const QList<TTitleSheetField>& Fields) {
    QByteArray input;
    // The request is one record per field, then the template, then the closing "end" line. Base64
    // lets the binary document travel inside a text record.
    for (const TTitleSheetField& f : Fields)
        input += ForeignRecord({QStringLiteral("field"), f.Name, f.Text, f.CheckBox ? QStringLiteral("1") : QStringLiteral("0")});
    input += ForeignRecord({QStringLiteral("template"), QString::fromLatin1(templateBytes(Template).toBase64())});
    const QList<QStringList> records = readTemplate(QStringLiteral("docx-fill"), input + "end\n", Template);
    if (records.size() != 1 || records[0].size() != 2 || records[0][0] != QLatin1String("docx")) cannotRead(Template);
    // By default Qt skips invalid Base64 characters, which would let a damaged document through to
    // Output; with this option the decoding fails instead.
    const auto filled = QByteArray::fromBase64Encoding(records[0][1].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!filled) cannotRead(Template);
    const QString failed = QStringLiteral("Das Kopfblatt \"%1\" kann nicht geschrieben werden. %2");
    SaveFileAtomically(Output, filled.decoded.constData(), filled.decoded.size(), failed, failed);
}

QList<TTitleSheetField> ReadTitleSheetBookmarks(const QString& File) {
    QList<TTitleSheetField> result;
    for (const QStringList& r : readTemplate(QStringLiteral("docx-bookmarks"), templateBytes(File), File)) {
        // One malformed record abandons the whole list, so a caller never gets part of the
        // bookmarks.
        if (r.size() != 4 || r[0] != QLatin1String("bookmark")) cannotRead(File);
        result << TTitleSheetField{r[1], r[2], r[3] == QLatin1String("1")};
    }
    return result;
}

} // namespace kv::app
