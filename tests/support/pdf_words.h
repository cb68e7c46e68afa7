#pragma once
// Reads back what a written PDF shows on a page, the way a reader of the paper would check it: the
// words with their boxes (poppler's pdftotext -bbox) and the stroked lines (the page's content stream
// read here: paths built with m, l, c, re and h and painted with a stroke). Then three checks on
// a page: every word of an entry is there, no two words overprint, no word is crossed by a line.
//
// Everything is in points from the page's top-left corner.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kv::test {

/// A word as pdftotext reads it; its box is the font's whole cell.
struct TPdfWord {
    QString Text;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

/// A straight piece of a stroked path (curves come flattened).
struct TPdfLine {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct TPdfPage {
    double Width = 0, Height = 0;
    std::vector<TPdfWord> Words;
    std::vector<TPdfLine> Lines;
};

/// 1/10 mm in points.
constexpr double PtPerMM10 = 72.0 / 254.0;

/// The number of pages of the PDF (pdfinfo); 0 when it cannot be read.
int PdfPageCount(const QString& File);
/// The words of page Page (from 1); no words when the page or the file cannot be read.
TPdfPage ReadPdfWords(const QString& File, int Page = 1);
/// The words and the stroked lines of page Page (from 1).
TPdfPage ReadPdfPage(const QString& File, int Page = 1);

/// "text" (x1, y1)-(x2, y2) mm, for failure messages.
QString DescribeWord(const TPdfWord& W);

/// The words of Entries (split at white space) that the page does not show, each with its entry.
/// A word counts as shown when a word of the page reads the same, or when consecutive words of the
/// page (in pdftotext's reading order) join to it, a break hyphen at a piece's end dropped; a
/// trailing comma, full stop, colon or semicolon is not compared.
QStringList MissingWords(const TPdfPage& Page, const QStringList& Entries);

/// The pairs of words whose boxes overlap by more than the slack a font's cell leaves: in x by more
/// than a point and in y by more than a third of the lower box's height.
QStringList OverlappingWords(const TPdfPage& Page);

/// The words that a stroked line runs through: a line that enters the middle of the word's box (the
/// box less a quarter of its height at top and bottom and half a point at either end). Lines shorter
/// than MinLength points (glyph strokes, arrow heads, pattern ticks) are not looked at.
QStringList WordsCrossedByLines(const TPdfPage& Page, double MinLength = 3.0);

/// The words whose box leaves the page (by more than a tenth of a millimetre).
QStringList WordsOffPage(const TPdfPage& Page);

/// The words of From that To does not show with the same text at the same place: its box's left and
/// top edges within Tolerance points.
QStringList WordsElsewhere(const TPdfPage& From, const TPdfPage& To, double Tolerance);

/// What the cuts of a page stand for. Each word of the page with a "…" stands for at most one entry,
/// and each entry with missing words needs one of its own: a stem before "…" stands for an entry with a
/// word holding the stem up to its first missing word (the entry shown up to its cut, the cut within a
/// word or after it), a lone "…" for any one entry with
/// missing words (left out, the mark in its place; its words may stand elsewhere on the page). The "…"s
/// are matched to the entries one to one, as many as can be.
struct TCutReading {
    /// The missing words (as MissingWords) of the entries no "…" stands for.
    QStringList Missing;
    /// The entries shown cut: missing words, a "…" standing for them.
    QStringList Cut;
    /// The words with a "…" that stand for no entry.
    std::vector<TPdfWord> Stray;
};
TCutReading ReadCuts(const TPdfPage& Page, const QStringList& Entries);

/// MissingWords, less the words of entries whose cut the page shows (ReadCuts).
QStringList MissingWordsUncut(const TPdfPage& Page, const QStringList& Entries);

/// The faults of one page of a view as it is printed and as the screen draws it: words over each
/// other, words crossed by a stroked line, words off the page, and words the screen shows elsewhere
/// than the paper (more than a millimetre off) or not at all, and the other way round. Each fault
/// reads "kind: what".
QStringList PageFaults(const TPdfPage& Paper, const TPdfPage& Screen);

/// A fault of a page with its spot: the box (points) of the word or of the overlap of two words it is
/// found at. Kind is the main kind found there, Also the other kinds found at the same spot.
struct TPageFault {
    QString Kind;
    QStringList Also;
    QString What;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

/// The faults of PageFaults, one for each spot: the faults whose boxes lie on one line and touch (the
/// words of one text half a millimetre apart, a word and its overlap with another, the same word on
/// paper and a millimetre off on the screen) are one fault, of the first of their kinds in this order:
/// off the page, over each other, crossed, elsewhere on screen, then the kinds found on the screen
/// alone. A kind found on paper and on screen at a spot is the paper's kind; "on screen only" where the
/// paper's word is "elsewhere on screen" is that. Skip drops faults before they are joined.
std::vector<TPageFault> PageFaultSpots(const TPdfPage& Paper, const TPdfPage& Screen,
                                       const std::function<bool(const QString& Kind)>& Skip = {});

/// The pages of a PDF, each with its words and stroked lines.
std::vector<TPdfPage> ReadPdfPages(const QString& File);

/// The words of Pages as one page, in their order (for MissingWords over texts that continue on the
/// next page).
TPdfPage JoinedPages(const std::vector<TPdfPage>& Pages);

} // namespace kv::test
