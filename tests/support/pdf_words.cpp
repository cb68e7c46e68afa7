/*
 * Reads the words and stroked lines of a PDF page and checks them for print faults and lost text.
 * The words come from pdftotext, the lines from this code's own reading of the page's content
 * streams, and both end up in points from the top left corner of the paper so that they can be
 * compared. The checks collect their findings as faults with a box; the public functions return
 * these as texts, or gathered into spots where several findings lie together. ReadCuts tells text
 * shortened with "…" from text that is simply missing.
 */
#include "support/pdf_words.h"
#include "support/test_support.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QSet>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <zlib.h>
#include <gtest/gtest.h>

namespace kv::test {

namespace {

// --- the file's objects ---

/// The PDF's objects by number, each as the bytes between "N 0 obj" and "endobj".
QHash<int, QByteArray> pdfObjects(const QByteArray& Pdf) {
    // Read as Latin-1, the text has one character for each byte, so a match's position can be used
    // in Pdf itself. Only objects of generation 0 are found, and where a number occurs twice the
    // later one in the file is kept.
    QHash<int, QByteArray> objects;
    static const QRegularExpression objRe(QStringLiteral("(?:^|[\\r\\n\\s])(\\d+)\\s+0\\s+obj\\b"));
    const QString latin = QString::fromLatin1(Pdf);
    for (auto it = objRe.globalMatch(latin); it.hasNext();) {
        const auto m = it.next();
        const qsizetype start = m.capturedEnd(0);
        const qsizetype end = Pdf.indexOf("endobj", start);
        if (end < 0) continue;
        objects.insert(m.captured(1).toInt(), Pdf.mid(start, end - start));
    }
    return objects;
}

/// The object numbers of the references "N 0 R" in Text.
std::vector<int> references(const QByteArray& Text) {
    std::vector<int> refs;
    static const QRegularExpression refRe(QStringLiteral("(\\d+)\\s+0\\s+R"));
    for (auto it = refRe.globalMatch(QString::fromLatin1(Text)); it.hasNext();)
        refs.push_back(it.next().captured(1).toInt());
    return refs;
}

/// The value of the dictionary entry Key ("/Contents") up to the next entry or the end: the raw text.
QByteArray entry(const QByteArray& Dict, const QByteArray& Key) {
    // A key may also be the start of a longer name, so the search goes on until the character
    // behind it is neither a letter nor a digit.
    qsizetype at = -1;
    for (qsizetype from = 0; (at = Dict.indexOf(Key, from)) >= 0; from = at + 1) {
        const qsizetype after = at + Key.size();
        // the key itself, not a longer name beginning with it
        if (after < Dict.size() && (std::isalnum(static_cast<unsigned char>(Dict[after])))) continue;
        break;
    }
    if (at < 0) return {};
    qsizetype start = at + Key.size();
    qsizetype end = start;
    // An array is taken up to its closing bracket, any other value up to the next "/" or ">". From
    // "/Kids [4 0 R 9 0 R] /Count 2" this gives "[4 0 R 9 0 R]", and from "/Pages 2 0 R >>" it
    // gives "2 0 R".
    int depth = 0;
    while (end < Dict.size()) {
        const char c = Dict[end];
        if (c == '[') ++depth;
        if (c == ']') {
            if (--depth <= 0) {
                ++end;
                break;
            }
        }
        if (depth == 0 && (c == '/' || c == '>') && end > start) break;
        ++end;
    }
    return Dict.mid(start, end - start).trimmed();
}

/// The decoded data of a stream object (FlateDecode or none).
QByteArray streamData(const QByteArray& Object) {
    qsizetype s = Object.indexOf("stream");
    if (s < 0) return {};
    s += 6;
    // The line end after the keyword is not part of the data; with it in front, inflate would
    // reject the stream.
    if (s < Object.size() && Object[s] == '\r') ++s;
    if (s < Object.size() && Object[s] == '\n') ++s;
    const qsizetype e = Object.lastIndexOf("endstream");
    const QByteArray raw = Object.mid(s, (e < 0 ? Object.size() : e) - s);
    // The filter is looked for only in front of the data, as compressed bytes could hold the word
    // by chance.
    if (!Object.left(s).contains("FlateDecode")) return raw;
    QByteArray out;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    z.avail_in = static_cast<uInt>(raw.size());
    std::array<char, 65536> buf{};
    int rc = Z_OK;
    // Inflates in pieces of 64 KB until zlib reports the end or an error. What was decoded before
    // an error is kept, so a damaged stream gives its beginning.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf.data());
        z.avail_out = static_cast<uInt>(buf.size());
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buf.data(), static_cast<qsizetype>(buf.size() - z.avail_out));
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    inflateEnd(&z);
    return out;
}

// --- the content stream ---

struct TMatrix {
    double A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;
    /// this, then M (the PDF order of "cm": the new matrix applies first).
    TMatrix then(const TMatrix& M) const {
        // A scale by 0.1 followed by a move by (50, 20) takes the point (100, 200) to (10, 20) and
        // then to (60, 40). The other order would scale the move as well.
        return {A * M.A + B * M.C,       A * M.B + B * M.D,       C * M.A + D * M.C,
                C * M.B + D * M.D,       E * M.A + F * M.C + M.E, E * M.B + F * M.D + M.F};
    }
    void map(double X, double Y, double& OX, double& OY) const {
        OX = A * X + C * Y + E;
        OY = B * X + D * Y + F;
    }
};

/// Splits a content stream into operands and operators; strings, names, arrays and dictionaries
/// count as operands that are not numbers.
class TContentReader {
public:
    // Holds a reference to the data, which must outlive the reader.
    explicit TContentReader(const QByteArray& Data) : FData(Data) {}

    /// The next operator with its numeric operands; false at the end.
    bool next(QByteArray& Op, std::vector<double>& Numbers) {
        // The numbers gather until an operator ends them. Those inside an array are gathered too,
        // as the brackets are merely passed over: "[3 2] 0 d" hands over 3, 2 and 0. This is why
        // strokedLines takes its operands from the end of the list.
        Numbers.clear();
        while (FPos < FData.size()) {
            const char c = FData[FPos];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++FPos;
            } else if (c == '%') {
                while (FPos < FData.size() && FData[FPos] != '\n' && FData[FPos] != '\r')
                    ++FPos;
            } else if (c == '(') {
                skipString();
            } else if (c == '<') {
                if (FPos + 1 < FData.size() && FData[FPos + 1] == '<') {
                    FPos += 2;
                } else {
                    const qsizetype e = FData.indexOf('>', FPos);
                    FPos = e < 0 ? FData.size() : e + 1;
                }
            } else if (c == '>' || c == '[' || c == ']' || c == '{' || c == '}') {
                ++FPos;
            } else if (c == '/') {
                // A name is passed over whole, so that "/F1 12 Tf" gives the single number 12.
                ++FPos;
                while (FPos < FData.size() && !delimiter(FData[FPos]))
                    ++FPos;
            } else {
                const qsizetype start = FPos;
                while (FPos < FData.size() && !delimiter(FData[FPos]))
                    ++FPos;
                const QByteArray word = FData.mid(start, FPos - start);
                bool ok = false;
                const double v = word.toDouble(&ok);
                if (ok) {
                    Numbers.push_back(v);
                    continue;
                }
                Op = word;
                if (Op == "BI") skipInlineImage();
                return true;
            }
        }
        return false;
    }

private:
    static bool delimiter(char C) {
        return std::isspace(static_cast<unsigned char>(C)) || C == '(' || C == ')' || C == '<' || C == '>' ||
               C == '[' || C == ']' || C == '{' || C == '}' || C == '/' || C == '%';
    }
    void skipString() {
        // Starts on the opening bracket. Brackets inside a string may be nested and a backslash
        // takes the next character with it, so "(a(b)\)c)" ends at its last bracket and not
        // earlier.
        int depth = 0;
        while (FPos < FData.size()) {
            const char c = FData[FPos++];
            if (c == '\\') {
                ++FPos;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                return;
            }
        }
    }
    void skipInlineImage() {
        // The raw bytes of the image would otherwise be read as numbers and operators. Without an
        // "EI" the rest of the stream is given up.
        const qsizetype e = FData.indexOf("EI", FPos);
        FPos = e < 0 ? FData.size() : e + 2;
    }

    const QByteArray& FData;
    qsizetype FPos = 0;
};

/// A clip of the graphics state: the bounding box of the clip path, device space.
struct TClipBox {
    // The starting values mean no clip at all. Clips only narrow the box; when two of them have
    // nothing in common, X1 exceeds X2 or Y1 exceeds Y2 and pieceInside finds nothing in it.
    double X1 = -1e300, Y1 = -1e300, X2 = 1e300, Y2 = 1e300;
};

/// The parameters (0 to 1) of the piece of L inside the rectangle (Liang-Barsky); false when none is.
/// Strict: a piece that only runs along the rectangle's edge is none.
bool pieceInside(const TPdfLine& L, double X1, double Y1, double X2, double Y2, bool Strict, double& T0,
                 double& T1) {
    T0 = 0, T1 = 1;
    const double dx = L.X2 - L.X1, dy = L.Y2 - L.Y1;
    // One pair p, q for each side: left, right, and the two in Y. The line from (0, 5) to (10, 5)
    // against X 2 to 6 and Y 0 to 10 has p = -10, 10 and q = -2, 6 for the first two, so T0
    // becomes 0.2 and T1 0.6.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {L.X1 - X1, X2 - L.X1, L.Y1 - Y1, Y2 - L.Y1};
    for (int i = 0; i < 4; ++i) {
        // The line runs parallel to this side, so it lies wholly within or wholly beyond it. With
        // q at 0 it lies on the side, which only the strict test refuses.
        if (p[i] == 0) {
            if (Strict ? q[i] <= 0 : q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        // A negative p means the line enters across this side, a positive one that it leaves. The
        // latest entry and the earliest exit bound the piece, and there is none once they have
        // passed each other.
        if (p[i] < 0)
            T0 = std::max(T0, r);
        else
            T1 = std::min(T1, r);
        if (T0 > T1) return false;
    }
    return true;
}

/// L cut to the piece inside Box; false when none is.
bool clipSegment(TPdfLine& L, const TClipBox& Box) {
    double t0 = 0, t1 = 1;
    if (!pieceInside(L, Box.X1, Box.Y1, Box.X2, Box.Y2, false, t0, t1)) return false;
    // The old end points are copied first, since both new ones are reckoned from them while L is
    // overwritten.
    const double dx = L.X2 - L.X1, dy = L.Y2 - L.Y1, x1 = L.X1, y1 = L.Y1;
    L = {x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy};
    return true;
}

/// The stroked pieces of a content stream, in PDF user space (origin bottom-left), each within the
/// clip in force where it is stroked (the clip taken as its path's bounding box).
std::vector<TPdfLine> strokedLines(const QByteArray& Content) {
    std::vector<TPdfLine> lines;
    std::vector<std::pair<TMatrix, TClipBox>> stack;
    TMatrix ctm;
    TClipBox clip;
    // The path is kept in device space. Points are mapped as they are added, so a later "cm" does
    // not move what is already drawn.
    std::vector<TPdfLine> path;
    double cx = 0, cy = 0, sx = 0, sy = 0; // current point and subpath start, device space
    bool hasPoint = false;
    auto lineTo = [&](double X, double Y) {
        // Without a current point there is nothing to draw from, and the call only sets one.
        if (hasPoint) path.push_back({cx, cy, X, Y});
        cx = X;
        cy = Y;
        hasPoint = true;
    };
    TContentReader reader(Content);
    QByteArray op;
    std::vector<double> n;
    while (reader.next(op, n)) {
        if (op == "q") {
            stack.push_back({ctm, clip});
        } else if (op == "Q") {
            // A "Q" without its "q" is passed over and leaves the state as it is.
            if (!stack.empty()) {
                ctm = stack.back().first;
                clip = stack.back().second;
                stack.pop_back();
            }
        } else if (op == "W" || op == "W*") {
            // the path (ended by the next painting operator) narrows the clip
            if (!path.empty()) {
                // Starts inside out, so that the first piece sets all four sides. The clip already
                // applies to this same path when it is stroked next, which changes nothing,
                // because the box holds the whole path.
                TClipBox b{1e300, 1e300, -1e300, -1e300};
                for (const TPdfLine& l : path) {
                    b.X1 = std::min({b.X1, l.X1, l.X2});
                    b.Y1 = std::min({b.Y1, l.Y1, l.Y2});
                    b.X2 = std::max({b.X2, l.X1, l.X2});
                    b.Y2 = std::max({b.Y2, l.Y1, l.Y2});
                }
                clip = {std::max(clip.X1, b.X1), std::max(clip.Y1, b.Y1), std::min(clip.X2, b.X2),
                        std::min(clip.Y2, b.Y2)};
            }
        } else if (op == "cm" && n.size() >= 6) {
            const TMatrix m{n[n.size() - 6], n[n.size() - 5], n[n.size() - 4],
                            n[n.size() - 3], n[n.size() - 2], n[n.size() - 1]};
            // The new matrix comes first and the one in force after it; swapped, nested moves and
            // scales would land elsewhere.
            ctm = m.then(ctm);
        } else if (op == "m" && n.size() >= 2) {
            ctm.map(n[n.size() - 2], n[n.size() - 1], cx, cy);
            sx = cx;
            sy = cy;
            hasPoint = true;
        } else if (op == "l" && n.size() >= 2) {
            double x, y;
            ctm.map(n[n.size() - 2], n[n.size() - 1], x, y);
            lineTo(x, y);
        } else if ((op == "c" && n.size() >= 6) || ((op == "v" || op == "y") && n.size() >= 4)) {
            // a cubic curve, flattened into eight pieces
            double p[4][2];
            const size_t k = n.size();
            // The start is copied because lineTo moves cx and cy with each piece, while the curve
            // formula needs the start to the end.
            p[0][0] = cx;
            p[0][1] = cy;
            auto at = [&](size_t I, double& X, double& Y) { ctm.map(n[I], n[I + 1], X, Y); };
            if (op == "c") {
                at(k - 6, p[1][0], p[1][1]);
                at(k - 4, p[2][0], p[2][1]);
            } else if (op == "v") {
                // The short forms leave out one control point: "v" uses the current point as the
                // first, "y" the end point as the second.
                p[1][0] = cx;
                p[1][1] = cy;
                at(k - 4, p[2][0], p[2][1]);
            } else {
                at(k - 4, p[1][0], p[1][1]);
                at(k - 2, p[2][0], p[2][1]);
            }
            at(k - 2, p[3][0], p[3][1]);
            for (int i = 1; i <= 8; ++i) {
                const double t = i / 8.0, u = 1 - t;
                const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
                lineTo(b0 * p[0][0] + b1 * p[1][0] + b2 * p[2][0] + b3 * p[3][0],
                       b0 * p[0][1] + b1 * p[1][1] + b2 * p[2][1] + b3 * p[3][1]);
            }
        } else if (op == "re" && n.size() >= 4) {
            const size_t k = n.size();
            const double x = n[k - 4], y = n[k - 3], w = n[k - 2], h = n[k - 1];
            double px[4], py[4];
            // All four corners are mapped, not just two, so a rotated or skewed matrix still gives
            // the right edges.
            ctm.map(x, y, px[0], py[0]);
            ctm.map(x + w, y, px[1], py[1]);
            ctm.map(x + w, y + h, px[2], py[2]);
            ctm.map(x, y + h, px[3], py[3]);
            for (int i = 0; i < 4; ++i)
                path.push_back({px[i], py[i], px[(i + 1) % 4], py[(i + 1) % 4]});
            cx = sx = px[0];
            cy = sy = py[0];
            hasPoint = true;
        } else if (op == "h") {
            lineTo(sx, sy);
        } else if (op == "S" || op == "s" || op == "B" || op == "B*" || op == "b" || op == "b*") {
            // These operators close the path before they stroke it. If the path is already back at
            // its start, this adds a piece of no length.
            if (op == "s" || op == "b" || op == "b*") lineTo(sx, sy);
            for (TPdfLine l : path)
                if (clipSegment(l, clip)) lines.push_back(l);
            path.clear();
            hasPoint = false;
        } else if (op == "f" || op == "F" || op == "f*" || op == "n") {
            // A filled path leaves no lines, so areas behind a text do not count as crossing it.
            path.clear();
            hasPoint = false;
        }
    }
    return lines;
}

QString decodeEntities(QString S) {
    S.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    S.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    S.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    S.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    S.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    // The ampersand must come last: "&amp;lt;" stands for the text "&lt;" and would otherwise be
    // turned into "<".
    S.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return S;
}

/// A word without the punctuation that may follow it.
QString bare(QString W) {
    // Only the end is trimmed, so "3,15," becomes "3,15" with its decimal comma. A word made up of
    // such marks becomes empty, and callers have to expect that.
    while (!W.isEmpty() && QStringLiteral(",.;:").contains(W.back()))
        W.chop(1);
    return W;
}

/// Does the segment run through the rectangle (Liang-Barsky)?
bool segmentEntersRect(const TPdfLine& L, double X1, double Y1, double X2, double Y2) {
    // A rectangle without area cannot be crossed. The test below also demands a piece of some
    // length, so a line that merely touches a corner does not count.
    if (X1 >= X2 || Y1 >= Y2) return false;
    double t0 = 0, t1 = 1;
    return pieceInside(L, X1, Y1, X2, Y2, true, t0, t1) && t0 < t1;
}

} // namespace

int PdfPageCount(const QString& File) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {File});
    // A file that cannot be read counts as 0 pages, the same as a missing "Pages:" line, so
    // ReadPdfPages then returns an empty list.
    if (ExitCodeOf(p, 60000) != 0) return 0;
    static const QRegularExpression pagesRe(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const auto m = pagesRe.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

namespace {

/// Room read round every page, points: the reader drops what lies outside a page's box, so the words are
/// read from a copy whose page boxes reach this far beyond the paper on every side.
constexpr double ReadBeyond = 500;

/// A copy of the PDF File whose page boxes reach ReadBeyond past the paper on each side; empty when it
/// cannot be written.
QString widenedCopy(const QString& File, QTemporaryDir& Dir) {
    QFile in(File);
    if (!in.open(QIODevice::ReadOnly) || !Dir.isValid()) return {};
    QByteArray pdf = in.readAll();
    static const QRegularExpression boxRe(
        QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]"));
    QString text = QString::fromLatin1(pdf);
    QString out;
    qsizetype at = 0;
    for (auto it = boxRe.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        // as long as the box's text was: the cross-reference offsets stay right
        const QString box = QStringLiteral("/MediaBox [%1 %2 %3 %4]")
                                .arg(m.captured(1).toDouble() - ReadBeyond)
                                .arg(m.captured(2).toDouble() - ReadBeyond)
                                .arg(m.captured(3).toDouble() + ReadBeyond)
                                .arg(m.captured(4).toDouble() + ReadBeyond);
        // The new box has larger numbers, and where they need more room than the old text had, no
        // copy is made. "[0 0 595 842]" is too short for "[-500 -500 1095 1342]", while a box
        // written with many decimals has the room. The caller then reads the file as it is.
        if (box.size() > m.capturedLength()) return {};
        out += box.leftJustified(m.capturedLength(), QChar(' '));
        at = m.capturedEnd();
    }
    out += text.mid(at);
    QFile copy(Dir.filePath(QStringLiteral("widened.pdf")));
    // Latin-1 gives one byte for each character, so the count written must equal the length of the
    // text. The file is closed on return, before the reader opens it by name.
    if (!copy.open(QIODevice::WriteOnly) || copy.write(out.toLatin1()) != out.size()) return {};
    return copy.fileName();
}

} // namespace

TPdfPage ReadPdfWords(const QString& File, int Page) {
    // Removes the copy when it goes out of scope, so it has to live until pdftotext is done.
    QTemporaryDir dir;
    const QString widened = widenedCopy(File, dir);
    // What is taken off again below must match the file that was read: 500 for the widened copy, 0
    // for the original.
    const double beyond = widened.isEmpty() ? 0 : ReadBeyond;
    QProcess p;
    const QString n = QString::number(Page);
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                                          widened.isEmpty() ? File : widened, QStringLiteral("-")});
    EXPECT_EQ(ExitCodeOf(p, 120000), 0) << "pdftotext " << File.toStdString();
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    TPdfPage page;
    static const QRegularExpression pageRe(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
    if (const auto m = pageRe.match(html); m.hasMatch()) {
        // The widened page is larger by ReadBeyond on both sides, while positions shift by it
        // once. A word read at 570 stands at 70 on the paper, and one read at 480 stands at -20,
        // off its left or upper edge.
        page.Width = m.captured(1).toDouble() - 2 * beyond;
        page.Height = m.captured(2).toDouble() - 2 * beyond;
    }
    static const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    for (auto it = wordRe.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        page.Words.push_back({decodeEntities(m.captured(5)), m.captured(1).toDouble() - beyond,
                              m.captured(2).toDouble() - beyond, m.captured(3).toDouble() - beyond,
                              m.captured(4).toDouble() - beyond});
    }
    return page;
}

TPdfPage ReadPdfPage(const QString& File, int Page) {
    TPdfPage page = ReadPdfWords(File, Page);
    QFile f(File);
    // Whenever the lines cannot be had, here or for a page number out of range, the page is still
    // returned with its words.
    if (!f.open(QIODevice::ReadOnly)) return page;
    const QByteArray pdf = f.readAll();
    const QHash<int, QByteArray> objects = pdfObjects(pdf);
    // the pages in order: the kids of the page tree, depth first
    std::vector<int> pages;
    std::vector<int> todo;
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if (it.value().contains("/Type /Catalog") || it.value().contains("/Type/Catalog"))
            for (int r : references(entry(it.value(), "/Pages")))
                todo.push_back(r);
    while (!todo.empty()) {
        const int o = todo.front();
        todo.erase(todo.begin());
        const QByteArray obj = objects.value(o);
        const QByteArray kids = entry(obj, "/Kids");
        if (!kids.isEmpty()) {
            // The kids go to the front of the list, ahead of the node's own neighbours, which
            // keeps the pages in reading order. With A and B waiting and A holding pages 1 and 2,
            // the order becomes 1, 2, B.
            std::vector<int> k = references(kids);
            todo.insert(todo.begin(), k.begin(), k.end());
        } else {
            pages.push_back(o);
        }
    }
    if (Page < 1 || Page > static_cast<int>(pages.size())) return page;
    const QByteArray pageObj = objects.value(pages[static_cast<size_t>(Page - 1)]);
    double height = page.Height;
    static const QRegularExpression boxRe(
        QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]"));
    // The lines are measured in the page's own box, so its height is preferred to the one
    // pdftotext gave.
    if (const auto m = boxRe.match(QString::fromLatin1(pageObj)); m.hasMatch())
        height = m.captured(4).toDouble() - m.captured(2).toDouble();
    QByteArray content;
    // The streams of a page form one content, with the graphics state running on from one to the
    // next, so they are joined before they are read. The line break keeps the last word of one
    // apart from the first of the next.
    for (int r : references(entry(pageObj, "/Contents")))
        content += streamData(objects.value(r)) + '\n';
    for (TPdfLine l : strokedLines(content)) {
        // PDF counts upwards from the bottom, pdftotext downwards from the top. On a page 842
        // high, a line at 800 comes to 42.
        l.Y1 = height - l.Y1;
        l.Y2 = height - l.Y2;
        page.Lines.push_back(l);
    }
    return page;
}

QString DescribeWord(const TPdfWord& W) {
    // Turns points into millimetres, so 72 points read as 25.4. Long words are cut to 40
    // characters to keep a message readable.
    return QStringLiteral("\"%1\" (%2, %3)-(%4, %5) mm")
        .arg(W.Text.left(40))
        .arg(W.X1 / PtPerMM10 / 10, 0, 'f', 1)
        .arg(W.Y1 / PtPerMM10 / 10, 0, 'f', 1)
        .arg(W.X2 / PtPerMM10 / 10, 0, 'f', 1)
        .arg(W.Y2 / PtPerMM10 / 10, 0, 'f', 1);
}

QStringList MissingWords(const TPdfPage& Page, const QStringList& Entries) {
    QStringList shown;
    for (const TPdfWord& w : Page.Words)
        shown << bare(w.Text);
    QSet<QString> whole(shown.begin(), shown.end());
    // Finds a word that the page shows in several pieces, one directly after the other in reading
    // order. "Fein-" and "sand" make "Feinsand", with the hyphen of the line break dropped.
    auto joined = [&shown](const QString& Word) {
        for (qsizetype i = 0; i < shown.size(); ++i) {
            QString sofar;
            for (qsizetype k = i; k < shown.size(); ++k) {
                const QString& piece = shown[k];
                // The piece is tried as it stands first, so a hyphen that belongs to the word is
                // kept. Only if that fails is it taken for a break.
                if (!piece.isEmpty() && Word.startsWith(sofar + piece)) {
                    sofar += piece;
                } else if (piece.endsWith(QChar('-')) && piece.size() > 1 && Word.startsWith(sofar + piece.chopped(1))) {
                    sofar += piece.chopped(1);
                } else {
                    break;
                }
                if (sofar.size() == Word.size()) return true;
            }
        }
        return false;
    };
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList missing;
    for (const QString& e : Entries) {
        for (const QString& raw : e.split(space, Qt::SkipEmptyParts)) {
            const QString w = bare(raw);
            // One showing is enough for every use of the word: the check tells whether a word is
            // on the page, not how often.
            if (w.isEmpty() || whole.contains(w) || joined(w)) continue;
            missing << QStringLiteral("\"%1\" of \"%2\"").arg(w, e.left(60));
        }
    }
    return missing;
}

namespace {

using TFound = std::vector<TPageFault>;

TPageFault at(const TPdfWord& W, const QString& What) {
    // Kind stays empty here and is filled in by allFaults; the list after it is for
    // PageFaultSpots.
    return {QString(), {}, What, W.X1, W.Y1, W.X2, W.Y2};
}

QStringList whats(const TFound& Found) {
    QStringList out;
    for (const TPageFault& f : Found)
        out << f.What;
    return out;
}

/// The pairs of overlapping words, each at the overlap of their boxes.
TFound overlapping(const TPdfPage& Page) {
    TFound found;
    const auto& ws = Page.Words;
    for (size_t i = 0; i < ws.size(); ++i) {
        for (size_t k = i + 1; k < ws.size(); ++k) {
            const TPdfWord &a = ws[i], &b = ws[k];
            const double ox = std::min(a.X2, b.X2) - std::max(a.X1, b.X1);
            const double oy = std::min(a.Y2, b.Y2) - std::max(a.Y1, b.Y1);
            // The smaller of the two heights decides, so a small word on a large one is judged by
            // its own size. For heights of 9 and 12 points the boxes must share more than 3 points
            // in height and more than 1 in width, which lets closely set lines pass.
            const double h = std::min(a.Y2 - a.Y1, b.Y2 - b.Y1);
            if (ox > 1.0 && oy > h / 3)
                found.push_back({QString(),
                                 {},
                                 DescribeWord(a) + QStringLiteral(" over ") + DescribeWord(b),
                                 std::max(a.X1, b.X1),
                                 std::max(a.Y1, b.Y1),
                                 std::min(a.X2, b.X2),
                                 std::min(a.Y2, b.Y2)});
        }
    }
    return found;
}

TFound crossed(const TPdfPage& Page, double MinLength) {
    TFound found;
    for (const TPdfWord& w : Page.Words) {
        const double h = w.Y2 - w.Y1;
        // Only the core of the word counts. A box from 100 to 112 is tested from 103 to 109, so an
        // underline at 111 passes and a line through the middle is found.
        const double x1 = w.X1 + 0.5, x2 = w.X2 - 0.5, y1 = w.Y1 + h / 4, y2 = w.Y2 - h / 4;
        for (const TPdfLine& l : Page.Lines) {
            if (std::hypot(l.X2 - l.X1, l.Y2 - l.Y1) < MinLength) continue;
            if (!segmentEntersRect(l, x1, y1, x2, y2)) continue;
            found.push_back(
                at(w, DescribeWord(w) + QStringLiteral(" crossed by the line (%1, %2)-(%3, %4) mm")
                                            .arg(l.X1 / PtPerMM10 / 10, 0, 'f', 1)
                                            .arg(l.Y1 / PtPerMM10 / 10, 0, 'f', 1)
                                            .arg(l.X2 / PtPerMM10 / 10, 0, 'f', 1)
                                            .arg(l.Y2 / PtPerMM10 / 10, 0, 'f', 1)));
            // One line is enough to report the word, so there is at most one fault for each word
            // here.
            break;
        }
    }
    return found;
}

TFound offPage(const TPdfPage& Page) {
    TFound found;
    // A tenth of a millimetre is allowed for rounding. Words beyond the left or top edge have
    // negative positions, which ReadPdfWords provides by reading the widened copy.
    const double slack = PtPerMM10;
    for (const TPdfWord& w : Page.Words)
        if (w.X1 < -slack || w.Y1 < -slack || w.X2 > Page.Width + slack || w.Y2 > Page.Height + slack)
            found.push_back(at(w, DescribeWord(w)));
    return found;
}

TFound elsewhere(const TPdfPage& From, const TPdfPage& To, double Tolerance) {
    TFound found;
    for (const TPdfWord& w : From.Words) {
        // Compares the text and the upper left corner only, so a word that merely came out wider
        // still counts as the same. One word of To may answer for several of From.
        const bool same = std::any_of(To.Words.begin(), To.Words.end(), [&](const TPdfWord& v) {
            return v.Text == w.Text && std::abs(v.X1 - w.X1) <= Tolerance && std::abs(v.Y1 - w.Y1) <= Tolerance;
        });
        if (!same) found.push_back(at(w, DescribeWord(w)));
    }
    return found;
}

/// Every fault of a page pair with its kind, in the order PageFaults lists them.
TFound allFaults(const TPdfPage& Paper, const TPdfPage& Screen) {
    TFound all;
    // PageFaultSpots compares these kinds as text and relies on a screen fault being named "on
    // screen " plus the name of the paper's fault. A kind changed or added here has to be changed
    // in its lists too.
    auto add = [&all](const char* Kind, TFound Found) {
        for (TPageFault& f : Found) {
            f.Kind = QString::fromLatin1(Kind);
            all.push_back(std::move(f));
        }
    };
    add("over each other", overlapping(Paper));
    add("crossed", crossed(Paper, 3.0));
    add("off the page", offPage(Paper));
    add("on screen over each other", overlapping(Screen));
    add("on screen crossed", crossed(Screen, 3.0));
    add("on screen off the page", offPage(Screen));
    const double mm = 10 * PtPerMM10;
    // The comparison runs one way only, so it is made twice: first for words of the paper that the
    // screen lacks at that place, then for the reverse.
    add("elsewhere on screen", elsewhere(Paper, Screen, mm));
    add("on screen only", elsewhere(Screen, Paper, mm));
    return all;
}

} // namespace

QStringList OverlappingWords(const TPdfPage& Page) {
    return whats(overlapping(Page));
}

QStringList WordsCrossedByLines(const TPdfPage& Page, double MinLength) {
    return whats(crossed(Page, MinLength));
}

QStringList WordsOffPage(const TPdfPage& Page) {
    return whats(offPage(Page));
}

QStringList WordsElsewhere(const TPdfPage& From, const TPdfPage& To, double Tolerance) {
    return whats(elsewhere(From, To, Tolerance));
}

namespace {

/// The words of an entry (split at white space, trailing punctuation dropped) in order.
QStringList entryWords(const QString& Entry) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList words;
    for (const QString& raw : Entry.split(space, Qt::SkipEmptyParts))
        if (const QString w = bare(raw); !w.isEmpty()) words << w;
    return words;
}

} // namespace

TCutReading ReadCuts(const TPdfPage& Page, const QStringList& Entries) {
    const QChar ellipsis(0x2026);
    // the page's cuts, each with the stem before its "…"
    std::vector<TPdfWord> marks;
    QStringList stems;
    for (const TPdfWord& w : Page.Words)
        if (const qsizetype at = w.Text.indexOf(ellipsis); at >= 0) {
            marks.push_back(w);
            // Marks and stems share their index, so both are added together. A "…" standing alone
            // gives an empty stem.
            stems << bare(w.Text.left(at));
        }
    // the entries with missing words: their first missing word, and whether all of them are missing
    struct TGone {
        QString Entry;
        QStringList Missing;
        QStringList Upto;
    };
    std::vector<TGone> gone;
    for (const QString& e : Entries) {
        const QStringList missing = MissingWords(Page, {e});
        if (missing.isEmpty()) continue;
        // the words up to the first missing one: the cut stands after the words shown
        TGone g{e, missing, {}};
        // For "Sand, mittelkörnig, grau" printed as "Sand, mittelk…" this collects "Sand" and
        // "mittelkörnig". The words shown are included because the cut may come right after one of
        // them.
        for (const QString& w : entryWords(e)) {
            g.Upto << w;
            if (MissingWords(Page, {w}).size() == 1) break;
        }
        gone.push_back(g);
    }
    auto standsFor = [&](size_t G, size_t M) {
        const QString& stem = stems[qsizetype(M)];
        // The stem "mittelk" is contained in "mittelkörnig", so that mark can belong to the entry.
        // An empty stem tells nothing and fits any entry.
        return stem.isEmpty() || std::any_of(gone[G].Upto.begin(), gone[G].Upto.end(),
                                             [&stem](const QString& W) { return W.contains(stem); });
    };
    // one "…" for each entry, as many entries as can be (augmenting paths)
    std::vector<int> markOf(gone.size(), -1), entryOf(marks.size(), -1);
    std::vector<bool> seen;
    // Looks for a mark for entry G. A mark already taken can still be had if its present entry
    // finds another: when the first entry holds A but could also use B, and the second fits only
    // A, the first moves to B. Taking the first free mark alone would report the second as
    // missing.
    std::function<bool(size_t)> assign = [&](size_t G) {
        for (size_t m = 0; m < marks.size(); ++m) {
            if (seen[m] || !standsFor(G, m)) continue;
            seen[m] = true;
            if (entryOf[m] < 0 || assign(size_t(entryOf[m]))) {
                entryOf[m] = int(G);
                markOf[G] = int(m);
                return true;
            }
        }
        return false;
    };
    for (size_t g = 0; g < gone.size(); ++g) {
        // The marks tried are forgotten for each new entry; within one search they stop the
        // recursion from going round in circles.
        seen.assign(marks.size(), false);
        assign(g);
    }
    TCutReading r;
    for (size_t g = 0; g < gone.size(); ++g) {
        // An entry without a mark has really lost its words, and they are reported one by one. A
        // matched entry is listed as cut, and the marks left over explain no entry.
        if (markOf[g] < 0)
            r.Missing << gone[g].Missing;
        else
            r.Cut << gone[g].Entry;
    }
    for (size_t m = 0; m < marks.size(); ++m)
        if (entryOf[m] < 0) r.Stray.push_back(marks[m]);
    return r;
}

QStringList MissingWordsUncut(const TPdfPage& Page, const QStringList& Entries) {
    // Words that went missing behind a matched "…" are left out; those of an entry without a mark
    // remain.
    return ReadCuts(Page, Entries).Missing;
}

QStringList PageFaults(const TPdfPage& Paper, const TPdfPage& Screen) {
    QStringList faults;
    for (const TPageFault& f : allFaults(Paper, Screen))
        faults << f.Kind + QStringLiteral(": ") + f.What;
    return faults;
}

std::vector<TPageFault> PageFaultSpots(const TPdfPage& Paper, const TPdfPage& Screen,
                                       const std::function<bool(const QString& Kind)>& Skip) {
    TFound all = allFaults(Paper, Screen);
    // Skipped kinds go before the grouping, so they neither link two spots nor add to the count of
    // findings.
    if (Skip) std::erase_if(all, [&](const TPageFault& F) { return Skip(F.Kind); });
    // faults on one line whose boxes touch, the words of one text half a millimetre apart, are one spot
    const double half = 5 * PtPerMM10;
    auto touch = [half](const TPageFault& A, const TPageFault& B) {
        // Both boxes are widened by half, so a gap of less than 1 mm still counts as touching.
        const bool x = A.X1 - half < B.X2 + half && B.X1 - half < A.X2 + half;
        // Two faults share a line when the middle of one lies within the height of the other,
        // which also holds for words of different size.
        const double ay = (A.Y1 + A.Y2) / 2, by = (B.Y1 + B.Y2) / 2;
        return x && ((ay >= B.Y1 && ay <= B.Y2) || (by >= A.Y1 && by <= A.Y2));
    };
    std::vector<size_t> root(all.size());
    for (size_t i = 0; i < all.size(); ++i)
        root[i] = i;
    // Follows the links to the fault that stands for the whole set, and shortens the way for the
    // next call. Touching passes on: where A touches B and B touches C, all three are in one set
    // though A and C lie apart.
    std::function<size_t(size_t)> find = [&](size_t I) { return root[I] == I ? I : root[I] = find(root[I]); };
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t k = i + 1; k < all.size(); ++k)
            if (touch(all[i], all[k])) root[find(k)] = find(i);
    // The rank by which a spot gets its main kind, the paper's faults before those found on the
    // screen alone. A kind not listed would get the index -1 and sort in front of all others.
    static const QStringList order = {QStringLiteral("off the page"),
                                      QStringLiteral("over each other"),
                                      QStringLiteral("crossed"),
                                      QStringLiteral("elsewhere on screen"),
                                      QStringLiteral("on screen only"),
                                      QStringLiteral("on screen off the page"),
                                      QStringLiteral("on screen over each other"),
                                      QStringLiteral("on screen crossed")};
    std::vector<TPageFault> spots;
    for (size_t i = 0; i < all.size(); ++i) {
        if (find(i) != i) continue;
        std::vector<const TPageFault*> group;
        for (size_t k = i; k < all.size(); ++k)
            if (find(k) == i) group.push_back(&all[k]);
        QStringList kinds;
        for (const TPageFault* f : group)
            if (!kinds.contains(f->Kind)) kinds << f->Kind;
        // the screen's fault where the paper has the same is the paper's; a word the screen shows
        // elsewhere is found once
        for (const char* k : {"off the page", "over each other", "crossed"})
            if (kinds.contains(QLatin1String(k)))
                kinds.removeAll(QStringLiteral("on screen ") + QLatin1String(k));
        if (kinds.contains(QStringLiteral("elsewhere on screen")))
            kinds.removeAll(QStringLiteral("on screen only"));
        std::sort(kinds.begin(), kinds.end(),
                  [](const QString& A, const QString& B) { return order.indexOf(A) < order.indexOf(B); });
        TPageFault spot;
        // A word crossed on paper and on screen at the same place becomes one spot of the kind
        // "crossed", with nothing in Also and "(2 findings at this spot)" in its text. The count
        // includes findings whose kind was removed above.
        spot.Kind = kinds.front();
        spot.Also = kinds.mid(1);
        const TPageFault* first = *std::find_if(group.begin(), group.end(),
                                                [&](const TPageFault* F) { return F->Kind == spot.Kind; });
        // The text describes only the first finding of the main kind, while the box grows below to
        // take in the others of the group.
        spot.What = first->What;
        if (group.size() > 1) spot.What += QStringLiteral(" (%1 findings at this spot)").arg(group.size());
        spot.X1 = first->X1;
        spot.Y1 = first->Y1;
        spot.X2 = first->X2;
        spot.Y2 = first->Y2;
        for (const TPageFault* f : group) {
            spot.X1 = std::min(spot.X1, f->X1);
            spot.Y1 = std::min(spot.Y1, f->Y1);
            spot.X2 = std::max(spot.X2, f->X2);
            spot.Y2 = std::max(spot.Y2, f->Y2);
        }
        spots.push_back(spot);
    }
    return spots;
}

std::vector<TPdfPage> ReadPdfPages(const QString& File) {
    std::vector<TPdfPage> pages;
    const int n = PdfPageCount(File);
    for (int i = 1; i <= n; ++i)
        pages.push_back(ReadPdfPage(File, i));
    return pages;
}

TPdfPage JoinedPages(const std::vector<TPdfPage>& Pages) {
    // Carries the words alone, without lines or a page size, and each keeps the position it had on
    // its own page. The result suits a search such as MissingWords; in a check of positions, words
    // of different pages would seem to lie over each other.
    TPdfPage all;
    for (const TPdfPage& p : Pages)
        all.Words.insert(all.Words.end(), p.Words.begin(), p.Words.end());
    return all;
}

} // namespace kv::test
