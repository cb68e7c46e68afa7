// Boreholes and their well installations from SEP files, and the layer texts of the print file
// (".PRN") beside them. The file formats are described in sep_import.h.

#include "core/borehole/sep_import.h"

#include "core/foundation/field_ranges.h"

#include "core/borehole/borehole.h"
#include "core/borehole/well_hole_fill.h"
#include "core/borehole/well_pipe.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/sample_symbol.h"
#include "core/logsymbols/water_level_symbol.h"
#include "core/settings/description_off.h"
#include "core/settings/settings_variables.h"
#include "core/foundation/value_bounds.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/number_input.h"
#include "platform/rtl/held_text_note.h"
#include "platform/rtl/safe_size.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/read_file.h"
#include "platform/ui/message_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace kv {

// --- the file ---

namespace {

/// Bytes of a file quoted in a message: control characters (a NUL byte among them, which would end the
/// text where it is shown) as "\xNN".
QString quoted(const QByteArray& Bytes) {
    QString s;
    for (char c : Bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F)
            s += QStringLiteral("\\x%1").arg(b, 2, 16, QChar('0'));
        else
            s += FromCP850(QByteArray(1, c));
    }
    return s;
}

} // namespace

TSepFile::TSepFile(const QString& FileName) : FFileName(FileName) {
    // through the reading door: a pipe or device is refused by what it is, a file beyond the bound of
    // exchange files by its size
    const QByteArray bytes = ReadFileBytes(FileName, ReadBound::Import);
    split(bytes);
    const bool records = std::any_of(FLines.begin() + std::min<size_t>(1, FLines.size()), FLines.end(),
                                     [](const QByteArray& Line) { return SepRecordCode(Line).has_value(); });
    if (!records)
        throw EReadError(
            QStringLiteral("Die Datei %1 ist keine SEP-Datei: erwartet wird nach der Kopfzeile "
                           "mindestens ein Satz mit einem Satzschlüssel in den Spalten 11 bis 13, "
                           "die Datei hat keinen (%2 Zeilen, %3 Byte).")
                .arg(FileName)
                .arg(FLines.size())
                .arg(bytes.size()));
}

QString TSepFile::where(size_t Line, const QString& What) const {
    if (FFileName.isEmpty()) return QStringLiteral("Zeile %1: %2").arg(Line).arg(What);
    return QStringLiteral("Datei %1, Zeile %2: %3").arg(FFileName).arg(Line).arg(What);
}

TSepFile TSepFile::FromBytes(const QByteArray& Data) {
    TSepFile f;
    f.split(Data);
    return f;
}

void TSepFile::split(const QByteArray& Data) {
    FLines.clear();
    qsizetype start = 0;
    while (start < Data.size()) {
        qsizetype end = Data.indexOf('\n', start);
        if (end < 0) end = Data.size();
        QByteArray line = Data.mid(start, end - start);
        if (line.endsWith('\r')) line.chop(1);
        FLines.push_back(std::move(line));
        start = end + 1;
    }
}

std::optional<int> SepRecordCode(const QByteArray& Line) {
    static const QRegularExpression re(QStringLiteral("^ *[+-]?[0-9]+$"));
    const QString code = QString::fromLatin1(Line.mid(10, 3));
    int64_t v = 0;
    if (!re.match(code).hasMatch() || !ParseWholeNumberText(code, v)) return std::nullopt;
    return int(v); // three characters: at most 999
}

std::optional<double> SepNumber(const QString& Text) {
    // through the number door, within what a depth or a diameter can be: beyond it a field is no number
    const std::optional<double> v = SepValue(Text);
    if (!v || !ranges::Depth.Contains(*v)) return std::nullopt;
    return v;
}

std::optional<double> SepValue(const QString& Text) {
    static const QRegularExpression re(
        QStringLiteral("^ *[+-]?([0-9]+[.,]?[0-9]*|[.,][0-9]+)([eE][+-]?[0-9]+)?$"));
    double v = 0;
    if (!re.match(Text).hasMatch() || !ParseNumberText(QString(Text).replace(QLatin1Char(','), QLatin1Char('.')), v))
        return std::nullopt;
    return v;
}

QString SepDate(const QString& Text) {
    const QString trimmed = Text.trimmed();
    if (trimmed.isEmpty()) return {};
    // a date written with its points (or any other text) is taken as it stands
    for (const QChar c : trimmed)
        if (!c.isDigit()) return trimmed;
    QString s = Text;
    s.insert(std::min<qsizetype>(2, s.size()), QChar('.'));
    s.insert(std::min<qsizetype>(5, s.size()), QChar('.'));
    return s;
}

QString TSepFile::ReadSepField(int Code, int First, int Last, TBadCode BadCode) const {
    return FindSepField(Code, First, Last, BadCode).value_or(QString());
}

std::optional<QString> TSepFile::FindSepField(int Code, int First, int Last, TBadCode BadCode) const {
    for (size_t i = 1; i < FLines.size(); ++i) {
        const QByteArray& line = FLines[i];
        if (line.size() != 80) continue;
        const std::optional<int> code = SepRecordCode(line);
        if (!code) {
            if (BadCode == TBadCode::Skip) continue;
            throw EConvertError(where(i + 1, QStringLiteral("'%1' in den Spalten 11 bis 13 ist kein gültiger "
                                                            "Satzschlüssel (erwartet wird eine ganze Zahl)")
                                                 .arg(quoted(line.mid(10, 3)))));
        }
        if (*code == Code) return FromCP850(line.mid(First - 1, Last - First + 1));
    }
    return {};
}

std::optional<double> TSepFile::ReadSepNumber(int Code, int First, int Last) const {
    return SepNumber(ReadSepField(Code, First, Last).trimmed());
}

std::vector<TSepFile::TLayerRecord> TSepFile::LayerRecords() const {
    std::vector<TLayerRecord> records;
    for (size_t i = 1; i < FLines.size(); ++i) {
        const std::optional<int> code = SepRecordCode(FLines[i]);
        if (!code || *code < 100) continue;
        const size_t first = i;
        QByteArray payload = FLines[i].mid(13);
        while (FLines[i].endsWith('$')) {
            if (++i >= FLines.size())
                throw EReadError(where(first + 1, QStringLiteral("der Schichtsatz wird nicht abgeschlossen "
                                                                 "(Fortsetzung mit \"$\" am Dateiende).")));
            payload += FLines[i].mid(13);
        }
        records.push_back({FromCP850(payload), int(first + 1)});
    }
    return records;
}

// --- the borehole ---

namespace {

bool option(const std::vector<bool>& Options, size_t Index) {
    return Index < Options.size() && Options[Index];
}

/// A depth as a key of exact comparison: -0 and 0 are one depth.
double exactKey(double Depth) {
    return Depth == 0 ? 0.0 : Depth;
}

int32_t sepID(const QString& Code) {
    return SymbolLibrary ? SymbolLibrary->GetIDFromSEP(Code) : -1;
}

const QStringList CoreCodes = {QStringLiteral("uk"),  QStringLiteral("kp"),  QStringLiteral("kpg"),
                               QStringLiteral("kpo"), QStringLiteral("kpu"), QStringLiteral("rk"),
                               QStringLiteral("sk")};

} // namespace

namespace {

/// The altitude of record 1, held to the range of an altitude and noted like every value a file brings:
/// one beyond the range at the nearer bound, text that is no number ("nan", "inf", a word) as 0 m. A
/// field left blank (or a file without the record) gives 0 m without a word.
double sepAltitude(const TSepFile& File) {
    const QString text = File.ReadSepField(1, 32, 38).trimmed();
    if (text.isEmpty()) return 0;
    if (const std::optional<double> v = SepValue(text)) return HeldNumber(*v, ranges::AltitudeMSL);
    NoteHeldText(ranges::AltitudeMSL, text, 0);
    return 0;
}

/// The layers of a SEP file follow each other from the surface down, each record giving the bottom of
/// its layer. A record whose bottom lies above the bottom of a record before it is sorted in by its
/// depth; that is said, with its line and the record it stood after.
void noteResortedLayers(const QString& Borehole, const std::vector<std::pair<double, int>>& Read,
                        QStringList& Notes) {
    auto m = [](double V) { return FormatFloat(QStringLiteral("0.00#"), V); };
    // a file of many records out of order names the first few and counts the others
    constexpr int Named = 10;
    int count = 0;
    const std::pair<double, int>* deepest = nullptr;
    for (const std::pair<double, int>& r : Read) {
        if (deepest && r.first < deepest->first && count++ < Named)
            Notes << QStringLiteral("Bohrung %1: die Schicht bis %2 m (Zeile %3) steht in der Datei nach der "
                                    "Schicht bis %4 m (Zeile %5); sie wurde nach ihrer Tiefe eingeordnet.")
                         .arg(Borehole, m(r.first))
                         .arg(r.second)
                         .arg(m(deepest->first))
                         .arg(deepest->second);
        if (!deepest || r.first > deepest->first) deepest = &r;
    }
    if (count > Named)
        Notes << QStringLiteral("Bohrung %1: %2 weitere Schichten standen in der Datei außer der Reihe und wurden nach "
                                "ihrer Tiefe eingeordnet.")
                     .arg(Borehole)
                     .arg(count - Named);
}

} // namespace

bool ReadSepFile(TProfil& P, const QString& AFileName, const std::vector<bool>& Options, QStringList* Notes) {
    const TSepFile file(AFileName);
    {
        const TDescriptionOff descriptionOff;
        P.SetNNAltitude(sepAltitude(file));
        P.SetName(file.ReadSepField(2, 15, 54).trimmed());
        P.SetDateText(SepDate(file.ReadSepField(8, 15, 22)));
        if (option(Options, 1)) {
            if (const std::optional<double> depth = SepNumber(file.ReadSepField(20, 15, 19))) {
                auto level = std::make_unique<TWaterlevelSymbol>();
                level->SetDepth(*depth);
                level->SetScale(P.Scale());
                level->SetWidth(P.GetWidth());
                level->SetXOffSet(0);
                level->SetWasserspiegel(ruhe);
                QString date = SepDate(file.ReadSepField(20, 21, 28));
                date.remove(6, 2);
                level->SetDateText(date);
                P.SpSymbols()->Add(level.release());
            }
        }
        const std::vector<TSepFile::TLayerRecord> records = file.LayerRecords();
        // the layer depths as read, with their lines, for the note on records out of order
        std::vector<std::pair<double, int>> read;
        read.reserve(records.size());
        // every layer is appended in one pass (time linear in the records)
        P.AppendLayers(int32_t(std::min<size_t>(records.size(), INT32_MAX)), [&](int32_t Row, TLayer& Layer) {
            const TSepFile::TLayerRecord& record = records[size_t(Row)];
            const QStringList fields = record.Payload.split(QChar('/'));
            const std::optional<double> depth = SepNumber(fields.value(0));
            // a layer whose depth cannot be read would be lost: the file is refused
            if (!depth)
                throw EConvertError(file.where(size_t(record.Line),
                                               QStringLiteral("'%1' ist keine Tiefe einer Schicht.")
                                                   .arg(fields.value(0).trimmed())));
            TLayer* layer = &Layer;
            // held to the depths a layer may have, and noted, as the other readers do
            layer->SetDepth(HeldNumber(*depth, ranges::LayerDepth));
            read.emplace_back(layer->GetDepth(), record.Line);
            layer->SetGeoName(fields.value(1));
            layer->SetName(fields.value(2));
            layer->SetUsualName(fields.value(3));
            layer->SetColor(fields.value(4));
            layer->SetRemark(fields.value(5));
            layer->SetRow3(fields.value(6));
            if (option(Options, 0) && !fields.value(6).isEmpty()) {
                for (const QString& entry : fields.value(6).split(QChar(';'))) {
                    const QStringList parts = entry.split(QChar(','));
                    const qsizetype dash = parts[0].indexOf(QChar('-'));
                    if (dash < 0) continue;
                    const std::optional<double> top = SepNumber(parts[0].left(dash));
                    const QString rest = parts[0].mid(dash + 1);
                    const qsizetype paren = rest.indexOf(QChar('('));
                    const std::optional<double> bottom = SepNumber(paren < 0 ? rest : rest.left(paren));
                    if (!top || !bottom) continue;
                    auto sample = std::make_unique<TSampleSymbol>();
                    sample->SetDepth(*bottom);
                    sample->SetSndDepth(*top);
                    sample->SetScale(P.Scale());
                    sample->SetWidth(layer->GetWidth());
                    sample->SetXOffSet(0);
                    sample->SetContainerName(paren < 0 ? QString() : rest.mid(paren + 1).remove(QChar(')')));
                    if (parts.size() > 1) {
                        const QStringList type = parts[1].split(QChar('('));
                        const QString code = type.value(1).remove(QChar(')'));
                        if (type.value(0) == u"6")
                            sample->SetSampleType(stWasserprobe);
                        else if (CoreCodes.contains(code))
                            sample->SetSampleType(stBohrkern);
                        else
                            sample->SetSampleType(stSonderprobe);
                    }
                    P.SpSymbols()->Add(sample.release());
                }
            }
            const QString patterns = fields.value(2);
            const qsizetype semi = patterns.indexOf(QChar(';'));
            const QStringList main = (semi < 0 ? patterns : patterns.left(semi)).split(QChar(','));
            const QString secondaryText = semi < 0 ? QString() : patterns.mid(semi + 1);
            layer->SetHBA1(sepID(main.value(0)));
            if (main.size() > 1) layer->SetHBA2(sepID(main.value(1)));
            if (secondaryText.isEmpty()) {
                layer->SetNBA1(-1);
            } else {
                const QStringList secondary = secondaryText.split(QChar(','));
                layer->SetNBA1(sepID(secondary.value(0)));
                if (secondary.size() > 1) layer->SetNBA2(sepID(secondary.value(1)));
            }
            return true;
        });
        if (Notes) noteResortedLayers(P.Name(), read, *Notes);
    }
    P.ResortLayers();
    P.SetMarked(true);
    bool whole = true;
    if (option(Options, 3)) whole = ReadPRNFile(P, AFileName);
    if (option(Options, 2) && P.Ausbau()) ReadWellSepFile(*static_cast<TAusbau*>(P.Ausbau()), AFileName);
    return whole;
}

bool ReadPRNFile(TProfil& P, const QString& Filename) {
    const QFileInfo info(Filename);
    const QString prn = info.dir().filePath(info.completeBaseName() + QStringLiteral(".PRN"));
    // the print file may be named in either case beside the SEP file
    auto find = [&]() -> QString {
        if (QFileInfo::exists(prn)) return prn;
        const QString lower = info.dir().filePath(info.completeBaseName() + QStringLiteral(".prn"));
        return QFileInfo::exists(lower) ? lower : QString();
    };
    QString found = find();
    while (found.isEmpty()) {
        // Retry looks again; Cancel goes on without the print file
        const TMsgAnswer a = Messages().Show(TMsgKind::Warning,
                                             QStringLiteral("SEP-Druckdatei \"%1\" nicht gefunden!").arg(prn),
                                             TMsgButtons::RetryCancel);
        if (a == mrRetry) {
            found = find();
            continue;
        }
        return false;
    }
    QByteArray bytes;
    if (QString why; !TryReadFileBytes(found, ReadBound::Import, bytes, &why)) {
        // there, but no file to read (a folder, a pipe, too large): an error, not a file passed over
        ShowError(QStringLiteral("Die SEP-Druckdatei \"%1\" wird nicht gelesen. %2").arg(found, why));
        return false;
    }
    QStringList lines;
    for (QByteArray l : bytes.split('\n')) {
        if (l.endsWith('\r')) l.chop(1);
        lines << FromCP850(l);
    }
    auto spaced = [](QString s, QChar c) { return s.replace(c, QString(c) + QChar(' ')); };
    auto leftTrimmed = [](QString s) {
        qsizetype k = 0;
        while (k < s.size() && s[k].isSpace())
            ++k;
        return s.mid(k);
    };
    // every entry looks its layer up once (time linear in the layers and the lines)
    QHash<double, TLayer*> byDepth;
    byDepth.reserve(P.NumLayers());
    for (int32_t k = P.NumLayers() - 1; k >= 0; --k)
        byDepth.insert(exactKey(P.Layer(k)->GetDepth()), P.Layer(k));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const qsizetype blank = line.indexOf(QChar(' '));
        if (blank <= 0) continue;
        const std::optional<double> depth = SepNumber(line.left(blank));
        if (!depth) continue;
        // the first layer (in depth order) whose bottom is exactly that depth
        TLayer* layer = byDepth.value(exactKey(*depth), nullptr);
        if (!layer) continue;
        QString text = leftTrimmed(line.mid(blank + 1));
        while (i + 1 < lines.size() && !lines[i + 1].trimmed().isEmpty())
            text += leftTrimmed(lines[++i]);
        const QStringList parts = text.split(QChar('/'));
        const TDescriptionOff descriptionOff;
        if (parts.size() > 0)
            layer->SetGeoName(spaced(parts[0], QChar(',')).replace(QChar('('), QStringLiteral(" (")));
        if (parts.size() > 1) layer->SetName(spaced(spaced(parts[1], QChar(',')), QChar(';')));
        if (parts.size() > 2) layer->SetUsualName(spaced(parts[2], QChar(',')));
        if (parts.size() > 3) layer->SetColor(spaced(parts[3], QChar(',')));
        if (parts.size() > 4) layer->SetRemark(spaced(parts[4], QChar(',')));
    }
    return true;
}

// --- the well installation ---

void ReadWellSepFile(TAusbau& W, const QString& AFileName) {
    const TSepFile file(AFileName);
    auto num = [&](int Code, int First, int Last) { return file.ReadSepNumber(Code, First, Last); };
    auto file_ = [&](TAusbauItem* Item) {
        Item->SetScale(W.Scale());
        Item->SetXOffSet(0);
        W.PasteItem(Item); // files it, unmarks the others, marks it and makes it the active item
        W.SetCurrent(Item);
    };
    const std::optional<double> finalDepth = num(13, 56, 60), bore = num(13, 62, 66);
    if (!finalDepth || !bore || *finalDepth <= 0 || *bore <= 0) return;
    auto hole = std::make_unique<THoleSymbol>();
    hole->SetDepth(*finalDepth);
    hole->SetDurchmesser(HeldWhole(*bore, hole->DiameterRange()));
    hole->SetWidth(W.GetWidth());
    file_(hole.release());
    W.ResortLayers();
    W.UpdateFillings();

    auto pipe = [&](TAusbauSymbol Kind, double Bottom, double Top, double Diameter, const QString& Comment) {
        auto c = std::make_unique<TCasingSymbol>();
        c->SetCasingType(Kind);
        c->SetDepth(Bottom);
        c->SetSndDepth(Top);
        c->SetDurchmesser(HeldWhole(Diameter, c->DiameterRange()));
        c->SetComment(Comment);
        file_(c.release());
    };
    auto diameterText = [](double D) { return FloatToStrGeneral(D, 15, TFormatSettings::Invariant()); };
    double lastBottom = 0;
    struct TFilterFields {
        int Code, Top, Bottom, Diameter, Text;
    };
    const TFilterFields filters[] = {{14, 52, 57, 62, 66}, {15, 15, 21, 27, 32}, {16, 15, 21, 27, 32}};
    for (const TFilterFields& ff : filters) {
        const int textLast = ff.Code == 14 ? 79 : 45;
        const std::optional<double> top = num(ff.Code, ff.Top, ff.Top + 4),
                                    bottom = num(ff.Code, ff.Bottom, ff.Bottom + 4),
                                    diameter = num(ff.Code, ff.Diameter, ff.Diameter + 3);
        if (!top || !bottom || !diameter || !(*bottom > *top)) continue;
        QString text = file.ReadSepField(ff.Code, ff.Text, textLast);
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        pipe(asFilterCasing, *bottom, *top, *diameter,
             text + QStringLiteral(" Ø") + diameterText(*diameter) + QStringLiteral(" mm"));
        pipe(asFullCasing, *top, lastBottom, *diameter,
             QStringLiteral("Ø") + diameterText(*diameter) + QStringLiteral(" mm"));
        lastBottom = *bottom;
    }

    const std::pair<int, TAusbauSymbol> seals[] = {
        {20, asTon}, {41, asTon}, {62, asTon}, {30, asFilterkies}, {51, asFilterkies}, {72, asFilterkies}};
    for (const auto& [column, kind] : seals) {
        const std::optional<double> depth = num(17, column, column + 4);
        if (!depth) continue;
        auto fill = std::make_unique<TFillSymbol>();
        fill->SetFillType(kind);
        fill->SetDepth(*depth);
        fill->SetWidth(
            HeldWhole(W.GetMaxDiameter() * UnitsPerMeter / std::max(1, W.HorzScale()), ranges::Extent));
        file_(fill.release());
        W.Fillings()->Resort();
        W.ChainFillings();
    }
}

} // namespace kv
