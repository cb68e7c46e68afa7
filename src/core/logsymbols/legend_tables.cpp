/*
 * Lays out and draws the small explanatory tables of a legend and keeps the text files behind
 * them. Layout turns a table into a list of pieces in page units, using an output's text measures;
 * DrawAsLegend and DrawAsLegendDWG choose those measures and pass the pieces to the
 * DrawLegendTableLayout overload for paper, screen or CAD. The probing-device and soil tables take
 * their contents from data files when built with defaults or loaded, while their titles travel in
 * the record. ApplyEdit writes the files before it touches memory. The soil tables share one set
 * of file names already reported missing.
 */
#include "core/logsymbols/legend_tables.h"

#include "core/foundation/cad_export.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/file_format.h"
#include "core/foundation/gdi_helpers.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/stream_strings.h"
#include "core/foundation/stream_font.h"
#include "core/foundation/text_box.h"
#include "platform/cad/cad_entities.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/canvas.h"
#include "platform/rtl/arith.h"
#include "platform/rtl/atomic_save.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/read_file.h"
#include "platform/rtl/stream.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/editor_registry.h"
#include "platform/ui/message_service.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QSet>
#include <algorithm>
#include <optional>

namespace kv {

using namespace Qt::StringLiterals;

namespace {

// Joins and splits the cells of a row in the probing-device file. ApplyEdit turns it into a blank
// inside a cell, so that a written line splits back into the same cells.
constexpr QChar CellSeparator = u'\t';

/// Missing data files already reported; a file found again is taken off.
QSet<QString>& ReportedMissing() {
    // Lives as long as the program and is shared by all soil tables, so loading many tables with
    // the same missing file gives one message, not one for each table.
    static QSet<QString> files;
    return files;
}

/// The lines of a data file; nullopt when it cannot be opened.
std::optional<QStringList> ReadDataFile(const QString& FileName) {
    TStringList l;
    try {
        l.LoadFromFile(FileName);
    } catch (const EStreamError&) {
        return std::nullopt;
    }
    // A successful read takes the name off the list, so that a file which disappears again later
    // is reported anew.
    ReportedMissing().remove(FileName);
    return l.ToStringList();
}

// Lets a failed save raise to the caller; both ApplyEdit methods rely on that to leave their
// tables in memory unchanged.
void WriteDataFile(const QString& FileName, const QStringList& Lines) {
    TStringList l;
    for (const QString& s : Lines)
        l.Add(s);
    l.SaveToFile(FileName);
}

/// Puts a file back as it was before a write: its old bytes, or no file.
void RestoreFile(const QString& FileName, const std::optional<QByteArray>& OldBytes) {
    if (!OldBytes) {
        QFile::remove(FileName);
        return;
    }
    try {
        SaveFileAtomically(FileName, OldBytes->constData(), OldBytes->size(), QString(msg::FCreateError),
                           QString(msg::FCreateError));
    } catch (const Exception&) {
        // the failed write is what gets reported; this file then keeps its new contents, whole
    }
}

std::optional<QByteArray> FileBytes(const QString& FileName) {
    QByteArray bytes;
    if (!TryReadFileBytes(FileName, ReadBound::Settings, bytes)) return std::nullopt;
    return bytes;
}

// The text comes before Right and Bottom in the arguments, unlike the order of the fields, so the
// two rooms' corners are not next to each other in a call.
TLegendTablePiece Piece(TLegendTablePiece::TKind Kind, double X, double Y, const QString& Text,
                        double Right = 0, double Bottom = 0) {
    TLegendTablePiece p;
    p.Kind = Kind;
    p.X = X;
    p.Y = Y;
    p.Right = Right;
    p.Bottom = Bottom;
    p.Text = Text;
    return p;
}

/// One-line texts from the top-left of their room; wrapped texts vertically centred.
TTextBoxFormat pieceFormat(const TLegendTablePiece& P) {
    return TextBoxMode(P.Kind == TLegendTablePiece::lpWrapped ? 0 : 1);
}

float D(double PageUnits) {
    return MM10ToDIP(static_cast<float>(PageUnits));
}

} // namespace

// TSoilClassTable has no Load or Store of its own, so a member pointer taken from it would belong
// to TSoilGroupTable; the lambdas name the class explicitly instead. The inherited Load still
// reads the soil-class files, because LoadTables gets the file name through the virtual BaseName.
void RegisterLegendTableClasses() {
    RegisterObjectClass<TRamTable>(&TRamTable::Load, &TRamTable::Store);
    RegisterObjectClass<TSoilGroupTable>(&TSoilGroupTable::Load, &TSoilGroupTable::Store);
    // the soil classes are stored as the soil groups are
    RegisterObjectClass([](TObject* o, TStream& s) { static_cast<TSoilClassTable*>(o)->Load(s); },
                        [](TObject* o, TStream& s) { static_cast<TSoilClassTable*>(o)->Store(s); },
                        ClassRefOf<TSoilClassTable>());
    // the special-symbol record alone
    RegisterObjectClass<TProfilTypes>(&TProfilTypes::Load, &TProfilTypes::Store);
}

// --- measures and drawing of a layout ---

TLegendTextMeasure CanvasTextMeasure(TCanvas& Canvas) {
    // Both functions hold the canvas by reference, so the measure must not outlive it, and they
    // measure with whatever font the canvas has at the moment of the call. The results are used as
    // page units unconverted.
    return {[&Canvas](const QString& S) { return double(Canvas.TextWidth(S)); },
            [&Canvas](const QString& S) { return double(Canvas.TextHeight(S)); }};
}

// Multiplies by the inverse of the factor that D applies when drawing, so a width measured here
// takes up the same room once its piece is put on the screen.
TLegendTextMeasure D2DTextMeasure(TDirect2DCanvas& Canvas) {
    const double toPage = 1.0 / MM10ToDIP(1.0f);
    return {[&Canvas, toPage](const QString& S) { return Canvas.TextWidth(S) * toPage; },
            [&Canvas, toPage](const QString& S) { return Canvas.TextHeight(S) * toPage; }};
}

TLegendTextMeasure CadTextMeasure(double FontHeight) {
    // The texts are FontHeight high; the font that makes them is 1.8 times that, as the export sets
    // its text styles from the fonts.
    const double fontHeight = std::max(1.0, FontHeight * 1.8);
    // The metrics are taken once at 100 pixels and scaled for each text: with FontHeight 25 the
    // font is 45 high, and a text 500 wide at 100 pixels measures 500 * 45 / 100 = 225. The shared
    // pointer keeps them alive in the returned function. The height is the same for every text.
    auto metrics = std::make_shared<QFontMetricsF>([] {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(100);
        return f;
    }());
    return {
        [metrics, fontHeight](const QString& S) { return metrics->horizontalAdvance(S) * fontHeight / 100; },
        [fontHeight](const QString&) { return fontHeight; }};
}

void DrawLegendTableLayout(const TLegendTableLayout& Layout, int32_t Left, int32_t Top, TCanvas& Canvas) {
    const TBrush savedBrush = Canvas.Brush();
    // Texts are drawn with a clear brush so that they do not paint a background over what lies
    // beneath them.
    Canvas.Brush().Style = bsClear;
    for (const TLegendTablePiece& p : Layout) {
        // Each edge is rounded by itself and not as a rounded start plus a rounded width, so
        // pieces that share an edge in the layout also share it on paper.
        const int32_t x = Left + Round32(p.X), y = Top + Round32(p.Y);
        switch (p.Kind) {
        case TLegendTablePiece::lpText:
        case TLegendTablePiece::lpTitle:
        case TLegendTablePiece::lpWrapped: {
            TStreamFont font;
            font.Assign(Canvas.Font());
            if (p.Kind == TLegendTablePiece::lpTitle) font.SetUnderLine(true);
            DrawTextBox(Canvas, p.Text, TRect{x, y, Left + Round32(p.Right), Top + Round32(p.Bottom)}, font,
                        pieceFormat(p));
            // The next piece copies its font from the canvas, so height and underline are put back
            // here; otherwise a title's underline could carry over to the cells after it. The
            // caller restores the complete font at the end.
            Canvas.Font().Height = font.FontHeight();
            Canvas.Font().Underline = false;
            break;
        }
        // A label has a fixed size, so Right is not used. In a row of 70 the label starts (70 -
        // 50) / 2 = 10 below the row's top.
        case TLegendTablePiece::lpEllipse:
        case TLegendTablePiece::lpBox: {
            // a 50 high label centred in its row
            const int32_t ly = y + (Round32(p.Bottom - p.Y) - 50) / 2;
            if (p.Kind == TLegendTablePiece::lpEllipse)
                DrawLetterEllipse(Canvas, x, ly, p.Text);
            else
                DrawLetterBox(Canvas, x, ly, p.Text);
            // The texts that follow need the clear brush again, whatever brush the label has left
            // on the canvas.
            Canvas.Brush().Style = bsClear;
            break;
        }
        }
    }
    Canvas.Brush() = savedBrush;
}

void DrawLegendTableLayout(const TLegendTableLayout& Layout, float Left, float Top, TDirect2DCanvas& Canvas) {
    const TD2DCanvasBrush savedBrush = Canvas.Brush();
    const TD2DCanvasPen savedPen = Canvas.Pen();
    for (const TLegendTablePiece& p : Layout) {
        const TD2DPoint2F at{Left + D(p.X), Top + D(p.Y)};
        switch (p.Kind) {
        case TLegendTablePiece::lpText:
        case TLegendTablePiece::lpTitle:
        case TLegendTablePiece::lpWrapped: {
            // The font is saved and restored around each text, so every piece starts from the
            // caller's font and a title's underline ends with the title.
            const TD2DCanvasFont saved = Canvas.Font();
            TStreamFont font = StreamFontOfScreen(Canvas);
            if (p.Kind == TLegendTablePiece::lpTitle) font.SetUnderLine(true);
            D2DDrawTextBox(Canvas, p.Text, TD2DRectF{at.x, at.y, Left + D(p.Right), Top + D(p.Bottom)}, font,
                           pieceFormat(p));
            Canvas.Font() = saved;
            break;
        }
        case TLegendTablePiece::lpEllipse:
        case TLegendTablePiece::lpBox:
            // Brush and pen are set for each label, as a text drawn in between may have changed
            // them; the caller's own come back after the loop.
            Canvas.Brush().Color = clWhite;
            Canvas.Brush().Style = bsSolid;
            Canvas.Pen().Color = clBlack;
            // Takes the middle of the row, where the paper version takes the label's top: a row
            // from 70 to 140 gives 105, converted to DIP.
            D2DLabelBox(Canvas, TD2DPoint2F{at.x, Top + D((p.Y + p.Bottom) / 2)}, p.Text,
                        p.Kind == TLegendTablePiece::lpEllipse);
            break;
        }
    }
    Canvas.Brush() = savedBrush;
    Canvas.Pen() = savedPen;
}

// Positions stay unrounded here, and no canvas state has to be restored, since each text gets its
// font height and style explicitly.
void DrawLegendTableLayout(const TLegendTableLayout& Layout, int32_t Left, int32_t Top,
                           IAcadApplication& ACADapp, double FontHeight) {
    const QString style = QStringLiteral("ProfilFont");
    for (const TLegendTablePiece& p : Layout) {
        const double x = Left + p.X, y = Top + p.Y;
        switch (p.Kind) {
        case TLegendTablePiece::lpText:
        case TLegendTablePiece::lpTitle:
        case TLegendTablePiece::lpWrapped: {
            if (p.Text.trimmed().isEmpty()) break; // nothing to see
            // the texts are FontHeight high, their font 1.8 times that (as the export's text styles)
            TStreamFont font;
            // The factor must stay the same as in CadTextMeasure, or the rooms of the layout would
            // no longer suit the texts put into them. FontHeight 25 gives 45; the lower limit of 1
            // keeps a tiny height from rounding to zero.
            font.SetFontHeight(std::max(1, Round32(FontHeight * 1.8)));
            // A room whose right or bottom edge lies before its start counts as zero wide or high,
            // so the fitting never gets a negative size.
            TTextBoxLayout l = FitTextBox(p.Text, std::max(0.0, p.Right - p.X), std::max(0.0, p.Bottom - p.Y),
                                          font, pieceFormat(p));
            // "%%u" switches underlining on in AutoCAD text. It is added after the fitting, so its
            // characters do not count towards the width, and to every line, so that a title broken
            // into several lines is underlined throughout.
            if (p.Kind == TLegendTablePiece::lpTitle)
                for (TTextBoxLine& line : l.Lines)
                    line.Text.prepend(QStringLiteral("%%u"));
            // The position is passed with y still counted downwards, unlike the label calls below,
            // which negate y themselves.
            AcadAddTextBox(l, x, y, ACADapp, style);
            break;
        }
        case TLegendTablePiece::lpEllipse:
        case TLegendTablePiece::lpBox: {
            // Labels are 50 high around the row's middle. With Top 0 and a row from 70 to 140 the
            // middle is 105, and the label reaches from y -80 to -130 in the drawing.
            const double mid = Top + (p.Y + p.Bottom) / 2;
            const double w = p.Kind == TLegendTablePiece::lpEllipse ? 75 : 50;
            if (p.Kind == TLegendTablePiece::lpEllipse)
                AcadAddEllipse(AcadPoint(x, -(mid - 25)), AcadPoint(x + w, -(mid + 25)), clBlack, ACADapp,
                               true, clWhite, LineWidth);
            else
                AcadAddRectangle(AcadPoint(x, -(mid - 25)), AcadPoint(x + w, -(mid + 25)), clBlack, ACADapp,
                                 true, clWhite, LineWidth);
            // A row without a code keeps its empty label but gets no text object.
            if (p.Text.isEmpty()) break;
            IAcadText* t =
                AcadAddText(AcadPoint(x + w / 2, -mid), p.Text, ACADapp, 16, QStringLiteral("SoilGroupFont"));
            // The alignment has to be set before the alignment point: AutoCAD places a text by
            // that point only when the alignment is not the default left one.
            t->SetAlignment(acAlignmentMiddle);
            t->SetTextAlignmentPoint(AcadPoint(x + w / 2, -mid));
            break;
        }
        }
    }
}

// --- TLegendTable ---

void TLegendTable::DrawAsLegend(const TRect& OutRect, TCanvas& Canvas) {
    // The layout is measured with the font the caller has set, so that font must be on the canvas
    // beforehand. It is saved first because drawing the pieces changes the canvas font.
    const TFont saved = Canvas.Font();
    DrawLegendTableLayout(Layout(CanvasTextMeasure(Canvas)), OutRect.Left, OutRect.Top, Canvas);
    Canvas.Font() = saved;
}

void TLegendTable::DrawAsLegend(TDirect2DCanvas& Canvas, const TD2DRectF& OutRect) {
    const TD2DCanvasFont saved = Canvas.Font();
    DrawLegendTableLayout(Layout(D2DTextMeasure(Canvas)), OutRect.left, OutRect.top, Canvas);
    Canvas.Font() = saved;
}

// FontHeight goes both into the measures and into the drawing; passing different values would fit
// texts into rooms made for another size.
void TLegendTable::DrawAsLegendDWG(const TRect& OutRect, IAcadApplication& ACADapp, double FontHeight) {
    DrawLegendTableLayout(Layout(CadTextMeasure(FontHeight)), OutRect.Left, OutRect.Top, ACADapp, FontHeight);
}

// --- TRamTable ---

TRamTable::TRamTable() {
    fLegendHeight = 260;
    FillTable();
}

// The order of the rows matters: line r of the data file replaces row r, so moving a row here
// would pair the built-in rows with the wrong edited lines. The values are display texts with
// decimal commas, not numbers.
TRamTable::TRows TRamTable::BuiltInRows() {
    return {
        QStringList{u" "_s, u"DPL"_s, u"DPL-5"_s, u"DPM"_s, u"DPM-A"_s, u"DPH"_s, u"SPT"_s},
        QStringList{u"Spitzenquerschnitt [cm²]"_s, u"10"_s, u"5"_s, u"10"_s, u"10"_s, u"15"_s, u"20"_s},
        QStringList{u"Spitzendurchmesser [mm]"_s, u"35,7"_s, u"25,2"_s, u"35,7"_s, u"35,7"_s, u"43,7"_s,
                    u"50,5"_s},
        QStringList{u"Masse des Rammbären [kg]"_s, u"10"_s, u"10"_s, u"30"_s, u"30"_s, u"50"_s, u"63,5"_s},
        QStringList{u"Fallhöhe [m]"_s, u"0,50"_s, u"0,50"_s, u"0,50"_s, u"0,20"_s, u"0,50"_s, u"0,76"_s},
        QStringList{u"Gestängedurchmesser [mm]"_s, u"22"_s, u"22"_s, u"32"_s, u"22"_s, u"32"_s, u"-"_s}};
}

QString TRamTable::DataFileName() {
    return DataFolder() + QStringLiteral("ramtable.TXT");
}

// Starts from the built-in title and rows and then lays the edited cells over them. The title is
// not in the data file, so here it is always the default; Load replaces it afterwards.
void TRamTable::FillTable() {
    fTitel = QStringLiteral("Sondiergeräte nach DIN 4094");
    FTable = BuiltInRows();
    // the edited cells, when the table has been edited; its absence is the normal case
    const QString name = DataFileName();
    if (!QFileInfo::exists(name)) return;
    const std::optional<QStringList> lines = ReadDataFile(name);
    // A file that exists but cannot be opened leaves the built-in rows in place, without a
    // message.
    if (!lines) return;
    // A file with fewer than six lines replaces only the rows it has, the others staying built-in;
    // further lines are ignored.
    for (int r = 0; r < RowCount && r < lines->size(); ++r) {
        // A replaced row is taken whole: a line with two cells gives those two and five empty
        // ones, not the built-in cells, and anything after the seventh cell is cut off.
        QStringList cells = lines->at(r).split(CellSeparator);
        while (cells.size() < CellCount)
            cells << QString();
        FTable[size_t(r)] = cells.mid(0, CellCount);
    }
}

// Only the row needs a check, because indexing the array does not test its bounds; value() already
// returns an empty text for a column outside the list.
QString TRamTable::Cell(int Row, int Col) const {
    if (Row < 0 || Row >= RowCount) return {};
    return FTable[size_t(Row)].value(Col);
}

// Cleans the rows in a copy and builds the file's lines from the same cells, so that memory and
// file agree afterwards. The title is not written to the file; it is kept only by Store, in the
// record.
void TRamTable::ApplyEdit(const QString& ATitel, const TRows& Rows) {
    TRows rows;
    QStringList lines;
    for (int r = 0; r < RowCount; ++r) {
        QStringList cells = Rows[size_t(r)].mid(0, CellCount);
        while (cells.size() < CellCount)
            cells << QString();
        // a separator or a line end inside a cell would break the file's lines
        for (QString& c : cells) {
            c.replace(CellSeparator, u' ');
            c.replace(u'\r', u' ');
            c.replace(u'\n', u' ');
        }
        rows[size_t(r)] = cells;
        lines << cells.join(CellSeparator);
    }
    WriteDataFile(DataFileName(), lines); // raises before anything changes
    FTable = rows;
    fTitel = ATitel;
}

void TRamTable::Store(TStream& S) {
    TSpecialSymbol::Store(S);
    WriteStr(S, fTitel);
}

// FillTable comes first because an object made through the TBlank constructor has no cells yet. It
// also sets the default title, so the stored title must be read after it, and after the base
// record, in the order Store writes them.
void TRamTable::Load(TStream& S) {
    fLegendHeight = 260;
    FillTable();
    TSpecialSymbol::Load(S);
    fTitel = ReadStr(S, FileAtLeast70);
}

int32_t TRamTable::Edit() {
    return RunEditor(QString::fromLatin1(StaticClassName), this);
}

TLegendTableLayout TRamTable::Layout(const TLegendTextMeasure& Measure) {
    fLegendHeight = 260;
    TLegendTableLayout l;
    // "Xy" stands for any line, having both a tall letter and a descender, so all rows get the
    // same height whatever their cells hold.
    const double h = Measure.Height(QStringLiteral("Xy"));
    // the title over the table's width, each cell up to the next one
    l.push_back(Piece(TLegendTablePiece::lpTitle, 0, 0, fTitel, 500 + (CellCount - 1) * 170, h));
    double y = h;
    for (int r = 0; r < RowCount; ++r) {
        for (int k = 0; k < CellCount; ++k) {
            // The first column is 500 wide and the others 170, so columns 1, 2 and 6 start at 500,
            // 670 and 1350. Each room ends 10 before the next column, which keeps neighbouring
            // cells apart; the title's room ends at 500 + 6 * 170 = 1520.
            const double x = k == 0 ? 0 : 500 + (k - 1) * 170;
            l.push_back(Piece(TLegendTablePiece::lpText, x, y, Cell(r, k), (k == 0 ? 500 : x + 170) - 10, y + h));
        }
        y += h;
    }
    return l;
}

void TRamTable::DumpFields(TObjectDumper& D) const {
    TSpecialSymbol::DumpFields(D);
    D.Field(QStringLiteral("Titel"), fTitel);
}

// --- TSoilGroupTable ---

TSoilGroupTable::TSoilGroupTable() {
    InitTable(QStringLiteral("Bodengruppe nach DIN 18196"));
}

// The height depends on both the number of codes and the row height, so it can be worked out only
// after the lists are loaded and fRowSpace is set.
void TSoilGroupTable::InitTable(const QString& ATitel) {
    fTitel = ATitel;
    LoadTables();
    fRowSpace = 70;
    UpdateLegendHeight();
}

void TSoilGroupTable::UpdateLegendHeight() {
    const int32_t n = static_cast<int32_t>(FCodes.size());
    // Two codes share a row, an odd last one takes a row of its own, and the title adds one more:
    // 5 codes give 2 + 1 + 1 = 4 rows, 280 high.
    fLegendHeight = (n / 2 + n % 2 + 1) * fRowSpace;
}

QString TSoilGroupTable::DataFileName(int List) const {
    return DataFolder() + BaseName() + QString::number(List) + QStringLiteral(".TXT");
}

// Pads the shorter list, then drops the lines empty in both. Codes "A", "", "B" with the single
// description "x" become "A" with "x" and "B" with an empty text. Afterwards both lists have the
// same length, so one index serves both.
void TSoilGroupTable::PairLists(QStringList& ACodes, QStringList& ADescriptions) {
    const qsizetype n = std::max(ACodes.size(), ADescriptions.size());
    while (ACodes.size() < n)
        ACodes << QString();
    while (ADescriptions.size() < n)
        ADescriptions << QString();
    // Runs from the end so that a removal does not shift the lines still to be looked at.
    for (qsizetype i = n - 1; i >= 0; --i)
        if (ACodes[i].isEmpty() && ADescriptions[i].isEmpty()) {
            ACodes.removeAt(i);
            ADescriptions.removeAt(i);
        }
}

void TSoilGroupTable::LoadTables() {
    QStringList lists[2];
    QStringList missing;
    for (int n = 1; n <= 2; ++n) {
        const QString name = DataFileName(n);
        // When only one file is missing, its list stays empty here and PairLists fills it up, so
        // the other file's lines are still shown.
        if (std::optional<QStringList> lines = ReadDataFile(name))
            lists[n - 1] = *lines;
        else if (!ReportedMissing().contains(name)) {
            ReportedMissing().insert(name);
            missing << QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(name);
        }
    }
    PairLists(lists[0], lists[1]);
    FCodes = lists[0];
    FDescriptions = lists[1];
    // Both missing files go into one message, shown only after the lists have been taken over, so
    // the table is already consistent while the message is open.
    if (!missing.isEmpty()) ShowError(missing.join(u'\n'));
}

QString TSoilGroupTable::Description(int Index) const {
    return FDescriptions.value(Index);
}

void TSoilGroupTable::ApplyEdit(const QStringList& ACodes, const QStringList& ADescriptions) {
    QStringList codes = ACodes, texts = ADescriptions;
    // Codes and descriptions belong together by line number, so a line end inside one entry would
    // shift all later pairs when the files are read again.
    for (QStringList* l : {&codes, &texts})
        for (QString& s : *l) {
            s.replace(u'\r', u' ');
            s.replace(u'\n', u' ');
        }
    PairLists(codes, texts);
    const QString first = DataFileName(1), second = DataFileName(2);
    // The old contents have to be read before the first write, as they are what RestoreFile puts
    // back if the second write fails.
    const std::optional<QByteArray> oldFirst = FileBytes(first);
    WriteDataFile(first, codes);
    // Both files must change together, since new codes beside old descriptions would pair wrongly.
    // On any failure the first file is put back and the original exception goes on to the caller,
    // before the lists in memory are touched.
    try {
        WriteDataFile(second, texts);
    } catch (...) {
        RestoreFile(first, oldFirst);
        throw;
    }
    FCodes = codes;
    FDescriptions = texts;
    UpdateLegendHeight();
}

void TSoilGroupTable::Store(TStream& S) {
    TSpecialSymbol::Store(S);
    WriteStr(S, fTitel);
}

// The row height is set before the legend height, which is a multiple of it and would be 0 for an
// object made through the TBlank constructor. The title comes last, as Store writes it after the
// base record.
void TSoilGroupTable::Load(TStream& S) {
    fRowSpace = 70;
    LoadTables();
    UpdateLegendHeight();
    TSpecialSymbol::Load(S);
    fTitel = ReadStr(S, FileAtLeast70);
}

int32_t TSoilGroupTable::Edit() {
    return RunEditor(QString::fromLatin1(StaticClassName), this);
}

// Uses a fixed grid and ignores the measures; long descriptions are wrapped into their room
// instead. The legend height is brought up to date here too, so it follows the current number of
// codes.
TLegendTableLayout TSoilGroupTable::Layout(const TLegendTextMeasure&) {
    fRowSpace = 70;
    UpdateLegendHeight();
    TLegendTableLayout l;
    // the title over both columns
    l.push_back(Piece(TLegendTablePiece::lpTitle, 0, 0, fTitel, 1550, fRowSpace));
    double y = fRowSpace, x = 0;
    for (qsizetype i = 0; i < FCodes.size(); ++i) {
        // Right equals X because the drawing gives labels a width of their own. The description
        // starts 100 further on, clear of the label, and has 650 to wrap in.
        l.push_back(Piece(LabelKind(), x, y, FCodes[i], x, y + fRowSpace));
        l.push_back(
            Piece(TLegendTablePiece::lpWrapped, x + 100, y, Description(int(i)), x + 750, y + fRowSpace));
        // x alternates between 0 and 800, and going past 800 starts a new row. The title fills 0
        // to 70, so codes 0 and 1 stand at y 70 and code 2 at x 0, y 140.
        x += 800;
        if (x > 800) {
            x = 0;
            y += fRowSpace;
        }
    }
    return l;
}

void TSoilGroupTable::DumpFields(TObjectDumper& D) const {
    TSpecialSymbol::DumpFields(D);
    D.Field(QStringLiteral("Titel"), fTitel);
}

// --- TSoilClassTable ---

TSoilClassTable::TSoilClassTable() : TSoilGroupTable(TBlank{}) {
    fLegendHeight = 80;
    // The base is built through TBlank because virtual calls in its constructor would still reach
    // the soil-group BaseName and read the wrong files. Called from here, InitTable finds the
    // soil-class name.
    InitTable(QStringLiteral("Bodenklasse nach DIN 18300"));
}

// Passes the object as a TSoilGroupTable, the type whose lists and ApplyEdit it shares, but under
// its own class name.
int32_t TSoilClassTable::Edit() {
    return RunEditor(QString::fromLatin1(StaticClassName), static_cast<TSoilGroupTable*>(this));
}

// --- TSizeAndShare ---

TSizeAndShare::TSizeAndShare() {
    fLegendHeight = 150;
    SizeTitel = QStringLiteral("Korngrößenbereich");
    ShareTitel = QStringLiteral("Nebenanteile");
    SizeTable = {QStringList{u"f"_s, u"- fein"_s}, QStringList{u"m"_s, u"- mittel"_s},
                 QStringList{u"g"_s, u"- grob"_s}};
    ShareTable = {QStringList{u"'"_s, u"- schwach (<15%)"_s},
                  QStringList{u"\u00AF"_s, u"- stark (30-40%)"_s}};
}

int32_t TSizeAndShare::Edit() {
    return RunEditor(ClassName(), this);
}

// The two blocks stand side by side from 0 and 800, and each starts its first row on the title's
// own line, to the right of the title.
TLegendTableLayout TSizeAndShare::Layout(const TLegendTextMeasure& Measure) {
    fLegendHeight = 150;
    TLegendTableLayout l;
    const double h = Measure.Height(QStringLiteral("Xy"));
    // a block's title, then its codes and texts up to the next block (the second one 700 wide)
    auto block = [&](double Left, const QString& Titel, const QStringList* Rows, int Count) {
        const double right = Left + 790;
        // The codes start 70 after the title but no later than 200 before the block's right edge.
        // In the first block a title 300 wide gives 370, while one 700 wide is held at 590, which
        // leaves 40 for the code and 160 for its text; the title is then fitted into the room up
        // to 580.
        const double x = std::min(Left + Measure.Width(Titel) + 70, right - 200);
        l.push_back(Piece(TLegendTablePiece::lpTitle, Left, 0, Titel, x - 10, h));
        for (int k = 0; k < Count; ++k) {
            // value() returns an empty text when a row has fewer than two entries, so an
            // incomplete row is drawn with gaps.
            l.push_back(Piece(TLegendTablePiece::lpText, x, k * h, Rows[k].value(0), x + 40, (k + 1) * h));
            l.push_back(Piece(TLegendTablePiece::lpText, x + 40, k * h, Rows[k].value(1), right, (k + 1) * h));
        }
    };
    block(0, SizeTitel, SizeTable.data(), int(SizeTable.size()));
    block(800, ShareTitel, ShareTable.data(), int(ShareTable.size()));
    return l;
}

// --- TProfilTypes ---

TProfilTypes::TProfilTypes() {
    fLegendHeight = 330;
}

// Built once on the first call and shared by all objects; the rows point to string literals, which
// last as long as the program.
const std::array<TProfilTypes::TRow, 6>& TProfilTypes::Rows() {
    static const std::array<TRow, 6> rows{{
        {u"B", u"Bohrung", u"BKR", u"BK mit richtungsorientierter Kernentnahme"},
        {u"S", u"Schurf", u"BKB", u"BK mit beweglicher Kernumhüllung"},
        {u"BK", u"Bohrung mit durchgehender Gewinnung gekernter Proben", u"BKF",
         u"BK mit fester Kernumhüllung"},
        {u"BP", u"Bohrung mit durchgehender Gewinnung nichtgekernter Proben", u"DPL", u"Leichte Rammsonde"},
        {u"BuP", u"Verfahren mit Gewinnung unvollständiger Proben", u"DPM", u"Mittelschwere Rammsonde"},
        {u"BS", u"Sondierbohrung", u"DPH", u"Schwere Rammsonde"},
    }};
    return rows;
}

void TProfilTypes::Load(TStream& S) {
    fLegendHeight = 330;
    TSpecialSymbol::Load(S);
}

TLegendTableLayout TProfilTypes::Layout(const TLegendTextMeasure& Measure) {
    fLegendHeight = 330;
    TLegendTableLayout l;
    const double h = Measure.Height(QStringLiteral("h"));
    // The right column starts after the width of a long left text together with a two-letter code,
    // plus 70, so it moves with the font instead of standing at a fixed place.
    const double xR =
        Measure.Width(QStringLiteral("Bohrung mit durchgehender Gewinnung nichtgekernter Proben") + u"BP"_s) +
        70;
    // the dash a blank after the code's room (a line starts with no blank)
    const QString dash = QStringLiteral("-  ");
    const double blank = Measure.Width(QStringLiteral(" "));
    // the right column's texts as wide as its longest one
    double rightText = 0;
    // Finds the widest right-hand text, dash included, so that all rows of that column get the
    // same right edge.
    for (const TRow& row : Rows())
        rightText = std::max(rightText, Measure.Width(dash + QString::fromUtf16(row.RightText)));
    for (int r = 1; r <= 6; ++r) {
        const TRow& row = Rows()[size_t(r - 1)];
        // Counting from 1 leaves one row's height empty above the table. With h 30 the first row
        // runs from 40 to 80 and the sixth from 240 to 280, as each row is 10 higher than its
        // text.
        const double y = r * (h + 10), b = y + h + 10;
        l.push_back(Piece(TLegendTablePiece::lpText, 0, y, QString::fromUtf16(row.LeftCode), 56 + blank, b));
        l.push_back(
            Piece(TLegendTablePiece::lpText, 56 + blank, y, dash + QString::fromUtf16(row.LeftText), xR, b));
        l.push_back(Piece(TLegendTablePiece::lpText, xR, y, QString::fromUtf16(row.RightCode), xR + 56 + blank, b));
        l.push_back(Piece(TLegendTablePiece::lpText, xR + 56 + blank, y, dash + QString::fromUtf16(row.RightText),
                          xR + 56 + blank + rightText + 70, b));
    }
    return l;
}

} // namespace kv
