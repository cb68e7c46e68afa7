#pragma once
// The paper of generated projects, checked page by page as a reader of the paper would check it. Every
// view of a generated project (the log, the well sketch and the layer log sheet of each borehole, the
// legend, the site map, the cross-section and the drawing sheet) is drawn on paper and on the screen
// into a PDF, and each page is read back: every word of the model's texts is there, or its cut is shown
// ("…") and said in the sheet's notes; no two words overprint; no stroked line runs through a word;
// no ink leaves the sheet or passes the frame unless a note says so; the screen puts every word where
// the paper does (within a millimetre). A fault at one spot of a page is counted once, whichever checks
// find it there, on paper and on the screen. A "…" excuses only the one text it stands for; where a
// borehole's log is drawn (its own sheet, a section, a drawing sheet) each cut must be one the log
// reports (TProfil::CutTexts) and its sheet's notes name.
//
// The sheet a seed is printed on (A4 or A3, either orientation), the scale of its logs (1:50 to 1:500)
// and the form of its layer log sheets follow from the seed, so that a run over many seeds meets each.
// A project that fails is shrunk to the smallest that still fails the same check in the same view:
// boreholes, layers, signs and samples dropped one by one while it fails.

#include "support/pdf_words.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace kv {
class TProfil;
class TProject;
} // namespace kv

namespace kv::test {

/// The texts of a borehole's well sketch: its elements' captions and its water levels' dates.
QStringList WellTexts(const TProfil& P);

/// The sheet, scale and form a seed's project is drawn with.
struct TPaperChoice {
    bool A3 = false;
    bool Landscape = false;
    int32_t Scale = 100;
    /// The form of the layer log sheet: 0 DIN 4022, 1 BDG 1, 2 BDG 2, 3 ISO 22475.
    int32_t Form = 0;
    QString text() const;
};
TPaperChoice PaperChoiceOf(uint32_t Seed);

/// The generated project of Seed, drawn as Choice says: its logs at the scale, every sheet on the paper
/// (the layer log sheet in the orientation its form is made for), a cross-section through all its
/// boreholes and a drawing sheet with the first borehole's log.
std::unique_ptr<TProject> PaperProject(uint32_t Seed, const TPaperChoice& Choice);

/// The pages of Project's current view as printed (Screen false) or as the screen draws them, written
/// into the PDF File at the sheet's size and read back.
std::vector<TPdfPage> DrawnPages(TProject& Project, const QString& File, bool Screen);

/// One fault: the kind of check that failed ("over each other", "missing", ...), the view and page it
/// was found on, and what was found. A fault of a page is one spot of it, found once: Also names the
/// other kinds of check that failed at the same spot (see PageFaultSpots).
struct TPaperFault {
    QString Kind;
    QString View;
    int Page = 0;
    QString What;
    QStringList Also = {};
    /// Kind and the kinds of Also.
    QStringList kinds() const { return QStringList{Kind} + Also; }
    QString text() const;
};

/// Draws every view and page of Project on paper and on the screen into PDFs in Folder and checks each
/// page; the faults found. Only the view named ("profil 2") or the views of a kind ("profil") when View
/// is not empty.
std::vector<TPaperFault> PaperFaults(TProject& Project, const QString& Folder, const QString& View = {});

/// The smallest project (as Summary and saved bytes) made from Project by dropping boreholes, layers and
/// signs that still shows a fault of Kind in a view of the same name; at most Tries checks.
struct TShrunk {
    QString Summary;
    QByteArray Bytes;
    int Steps = 0;
};
TShrunk ShrinkFailing(TProject& Project, const TPaperFault& Fault, const QString& Folder, int Tries = 60);

} // namespace kv::test
