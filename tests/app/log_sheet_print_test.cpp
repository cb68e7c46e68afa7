// The layer log sheet printed from the window to PDF and read back with poppler's pdftotext and pdfinfo:
// the chosen form keeps its page orientation through save, reopen and a new project, and every entry
// stays inside its field, whatever the form, however long its text or its words.
#include "app/commands/file_commands.h"
#include "app/frame_form.h"
#include "app/project_link.h"
#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/page_setup.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/files_changed_notifier.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "platform/printing/printer.h"
#include "platform/ui/message_service.h"
#include "support/pdf_words.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::app;
using kv::test::DescribeWord;
using kv::test::PtPerMM10;
using kv::test::ReadPdfWords;
using kv::test::TPdfPage;
using kv::test::TPdfWord;

namespace {

// Every message gets the answer No without a dialog, so a test runs through unattended and closing
// a changed project drops the changes.
class TRecorded : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind, const QString& Text, TMsgButtons) override {
        Texts << Text;
        return mrNo;
    }
    QStringList Texts;
};

/// A box in 1/10 mm on the page.
struct TBox {
    // Y grows downward, so T is smaller than B. Word boxes come in points instead, which is why
    // the comparisons below go through PtPerMM10.
    double L, T, R, B;
    QString Name;
};

/// pdftotext's word box is the font's whole cell; it may stand out of the line the program measured
/// by a little, never by a line or a column.
constexpr double SlackPt = 1.5;

// Compares in points, after scaling the box up from 1/10 mm, and lets the word stand out by
// SlackPt on each of the four sides.
bool inside(const TPdfWord& W, const TBox& B) {
    return W.X1 >= B.L * PtPerMM10 - SlackPt && W.X2 <= B.R * PtPerMM10 + SlackPt &&
           W.Y1 >= B.T * PtPerMM10 - SlackPt && W.Y2 <= B.B * PtPerMM10 + SlackPt;
}

// Compares in 1/10 mm and without slack, since it decides which field a word belongs to, not
// whether it fits. Edges count as inside, so a middle exactly on a border shared by two fields
// matches both.
bool centreIn(const TPdfWord& W, const TBox& B) {
    const double x = (W.X1 + W.X2) / 2 / PtPerMM10, y = (W.Y1 + W.Y2) / 2 / PtPerMM10;
    return x >= B.L && x <= B.R && y >= B.T && y <= B.B;
}

const QString Description = QStringLiteral(
    "Schluff, stark feinsandig, schwach tonig, schwach kiesig, mit Pflanzenresten und einzelnen Steinen, "
    "Kalkkonkretionen bis 2 cm");

// One word with no space to wrap at. "Kalkkonkretion" has 14 letters, so nine rounds give 126, cut
// to 120. The length must differ from Description's 125 characters because the file names in the
// field test are told apart by text size.
QString longWord() {
    QString w;
    for (int i = 0; w.size() < 120; ++i)
        w += QStringLiteral("Kalkkonkretion");
    return w.left(120);
}

/// A project with one borehole of three layers, Text in every text field of the layers and the
/// borehole's head.
void writeProject(const QString& File, const QString& Text) {
    TProject p;
    p.SetName(QStringLiteral("Baugrund Nord"));
    TProfil* pr = p.CreateNewBoreHole();
    pr->SetName(QStringLiteral("BK 1"));
    // The setters share one signature, so a list of member pointers writes the same text through
    // each of them.
    for (auto set : {&TProfil::SetDateText, &TProfil::SetDurchmesser, &TProfil::SetVerfahren,
                     &TProfil::SetNeigung, &TProfil::SetBearbeiter})
        (pr->*set)(Text);
    double top = 0;
    // Each bottom becomes the next layer's top, giving 0 to 0.6, 0.6 to 2.4 and 2.4 to 5.0 without
    // gaps. fieldsOf counts on exactly three layers.
    for (double bottom : {0.6, 2.4, 5.0}) {
        auto* l = new TLayer(pr->Scale(), top, bottom);
        for (auto set : {&TLayer::SetName, &TLayer::SetRemark, &TLayer::SetCondMaterial,
                         &TLayer::SetCondProgress, &TLayer::SetColor, &TLayer::SetUsualName,
                         &TLayer::SetGeoName, &TLayer::SetSoilGroup, &TLayer::SetLimeCont, &TLayer::SetRow3})
            (l->*set)(Text);
        pr->Layers()->Add(l);
        top = bottom;
    }
    pr->ResortLayers();
    pr->UpdateItems();
    p.SetActiv(pr);
    p.SaveToStream(File);
}

/// The entry fields of the layer rows of a form, from the form's drawing rules: L, T, R, B the
/// printable area; three layers on the first page.
std::vector<TBox> fieldsOf(int Form, double L, double T, double R, double B) {
    // The numbers mirror the layout of the printed forms and must change with it. Form is the
    // LayerListStyle value: 3 is the landscape form with its own grid, 0 has the nine lettered
    // fields, 1 and 2 share one table.
    std::vector<TBox> boxes;
    if (Form == 3) {
        // The page is cut into five equal bands and each band into thirds, both rounded down. With
        // B - T = 1900 a band is 380 and a third 126, so the thirds cover 378 and the last 2 units
        // stay unused.
        const double band = std::floor((B - T) / 5), f = std::floor(band / 3);
        // Column borders count from the left edge, and only the last column ends at R. The strip
        // from x5 to x6 gets no box, so a word printed there in a layer row fails the test.
        const double x1 = L + 120, x2 = L + 810, x3 = L + 1000, x4 = L + 1540, x5 = L + 1980, x6 = L + 2180;
        // Bands 0 and 1 lie above the layers; the three layers take bands 2 to 4, the first
        // starting at T + 760 for a band of 380.
        for (int n = 2; n <= 4; ++n) {
            const double y = T + n * band;
            boxes.push_back({L + 20, y, x1, y + band, "Tiefe"});
            boxes.push_back({x1 + 10, y + 4, x2 - 10, y + f - 4, "Benennung"});
            boxes.push_back({x1 + 10, y + f + 4, x2 - 10, y + 2 * f - 4, "Bemerkung"});
            boxes.push_back({x1 + 10, y + 2 * f + 4, x2 - 10, y + 3 * f - 4, "Geologie"});
            // Covers the upper two thirds of the band; the lowest third of this column belongs to
            // no field.
            boxes.push_back({x2 + 10, y + 10, x3 - 10, y + 2 * f - 10, "Farbe"});
            boxes.push_back({x3 + 10, y + 10, x4 - 10, y + 3 * f - 10, "Probe"});
            boxes.push_back({x4 + 10, y + 10, x5 - 10, y + 3 * f - 10, "Bohrfortschritt"});
            boxes.push_back({x6 + 10, y + 10, R - 10, y + 3 * f - 10, "Bemerkungen"});
        }
        return boxes;
    }
    // Offsets within one layer row of height 360: L and R from the printable area's left edge, T
    // and B from the top of the row.
    struct F {
        double L, T, R, B;
        const char* Name;
    };
    // The gaps between the boxes, such as 460 to 535, belong to no field. Of the words in a layer
    // row, only a label like "d)" may have its middle there.
    const std::vector<F> din = {
        {185, 3, 1110, 87, "a"},    {185, 93, 1110, 177, "b"},  {185, 180, 460, 270, "c"},
        {535, 180, 810, 270, "d"},  {885, 180, 1110, 270, "e"}, {185, 270, 460, 360, "f"},
        {535, 270, 810, 360, "g"},  {885, 270, 960, 360, "h"},  {1035, 270, 1110, 360, "i"},
        {20, 0, 120, 360, "Tiefe"}, {1130, 0, 1390, 360, "3"}};
    // One tall field a) takes the place of a) and b) above, so the letters after it move up by
    // one: the box that is c) there is b) here.
    const std::vector<F> bdg = {
        {185, 10, 1110, 175, "a"},  {185, 180, 460, 270, "b"},  {535, 180, 810, 270, "c"},
        {885, 180, 1110, 270, "d"}, {185, 270, 460, 360, "e"},  {535, 270, 810, 360, "f"},
        {885, 270, 1110, 360, "g"}, {20, 0, 120, 360, "Tiefe"}, {1130, 0, 1390, 360, "3"}};
    for (int k = 1; k <= 3; ++k) {
        // Rows start at T + 750, T + 1110 and T + 1470, and the last ends at T + 1830. The test's
        // rowsTop and rowsBottom repeat these figures and must stay in step.
        const double y0 = T + 390 + 360 * k;
        for (const F& f : Form == 0 ? din : bdg)
            boxes.push_back({L + f.L, y0 + f.T, L + f.R, y0 + f.B, QString::fromLatin1(f.Name)});
    }
    return boxes;
}

class LogSheetPrint : public ::testing::Test {
protected:
    void SetUp() override {
        auto m = std::make_unique<TRecorded>();
        // Taken before the move below, which gives the service away; Msgs does not own it.
        Msgs = m.get();
        ASSERT_TRUE(Work.Install(Dir, std::move(m)));
        PrintPDF = true;
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        CreateDescription = false; // the layers keep the texts written into them
        TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<TFrameForm>(std::move(o));
        // Reads SaveAs when the window asks, not now, so a test can set the path after SetUp.
        Form->FileCommands().ChooseSaveFile = [this](const QString&) { return SaveAs; };
        Form->resize(1000, 700);
        Form->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        Printer().OnAskPdfFileName = {};
        // The window has to go while Lib still lives. Left to the destructor, it would go after
        // Lib, because members are destroyed in reverse order of declaration.
        Form.reset();
        SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        CreateDescription = true;
        // The chosen form is a global that clicking a form button changes; without the reset it
        // would carry over into the next test.
        LayerListStyle = 0;
        Work.Restore();
    }

    // The order of the buttons matches the values of LayerListStyle, which the tests assert after
    // the click. The parameter hides the member Form, hence this->.
    QToolButton* formButton(int Form) const {
        QToolButton* buttons[] = {this->Form->BtnDIN4022, this->Form->BtnBDG1, this->Form->BtnBDG2,
                                  this->Form->BtnISO22475};
        return buttons[Form];
    }

    /// The log-sheet view printed through the PDF button into Name.
    QString printLogSheet(const QString& Name) {
        // The callback must be set before the PDF action runs, as it supplies the file name in
        // place of a dialog. The path is returned whether or not a file was written; callers
        // notice a failure by the page having no words.
        const QString file = Dir.filePath(Name);
        Printer().OnAskPdfFileName = [file](const QString&) { return file; };
        Form->ViewActions[vmVerzeichnis]->trigger();
        QApplication::processEvents();
        Form->ActionFilePDF->trigger();
        return file;
    }

    /// The printable area of the open project's log sheet, 1/10 mm.
    TBox printableArea() const {
        // Needs an open project, since Project() is null after closing. The edges belong to the
        // form and orientation in force, so ask after the form is chosen.
        TProject* p = Form->Project()->Document();
        return {double(p->Verzeichnis->GetLeftEdge()), double(p->Verzeichnis->GetTopEdge()),
                double(p->Verzeichnis->GetRightEdge()), double(p->Verzeichnis->GetBottomEdge()), "Rahmen"};
    }

    QTemporaryDir Dir;
    QString SaveAs;
    TRecorded* Msgs = nullptr;
    std::unique_ptr<TFrameForm> Form;
    std::unique_ptr<TSymbolList> Lib;
    kv::test::TTestWorkplace Work;
    TSymbolList* FOldLibrary = nullptr;
};

} // namespace

TEST_F(LogSheetPrint, TheIsoFormStaysLandscapeAfterSavingReopeningAndInANewProject) {
    const QString file = Dir.filePath("Nord.KVD");
    writeProject(file, QStringLiteral("Schluff"));
    ASSERT_TRUE(Form->Open(file));
    Form->ViewActions[vmVerzeichnis]->trigger();
    QTest::mouseClick(Form->BtnISO22475, Qt::LeftButton);
    ASSERT_EQ(LayerListStyle, 3);
    SaveAs = file;
    Form->ActionFileSave->trigger();
    // An unmodified project shows that the save went through, so the file opened below carries the
    // chosen form.
    ASSERT_FALSE(Form->IsModified());
    Form->Close1->trigger();
    ASSERT_EQ(Form->Project(), nullptr);

    ASSERT_TRUE(Form->Open(file));
    EXPECT_TRUE(Form->BtnISO22475->isChecked());
    EXPECT_EQ(Form->Project()->Document()->LogPageSetUp()->Orientation(), poLandscape);
    const TPdfPage page = ReadPdfWords(printLogSheet("iso.pdf"));
    ASSERT_FALSE(page.Words.empty()) << "pdftotext (poppler-utils) missing or the PDF unreadable";
    EXPECT_GT(page.Width, page.Height);
    // every column, the seventh's heading too, inside the frame
    const TBox frame = printableArea();
    // Stays false unless the heading is found as one whole word, so a heading that is cut, split
    // or left out fails too.
    bool seventh = false;
    for (const TPdfWord& w : page.Words) {
        EXPECT_TRUE(inside(w, frame)) << DescribeWord(w).toStdString();
        seventh |= w.Text == QStringLiteral("Bemerkungen");
    }
    EXPECT_TRUE(seventh);

    // a new project takes the form's orientation as well
    Form->Close1->trigger();
    Form->ActionFileNew->trigger();
    ASSERT_NE(Form->Project(), nullptr);
    EXPECT_EQ(Form->Project()->Document()->LogPageSetUp()->Orientation(), poLandscape);
    // and DIN 4022 turns both back to portrait
    Form->ViewActions[vmVerzeichnis]->trigger();
    // The click changes the project now open, which is then closed; the project made after it
    // shows that the choice carries over.
    QTest::mouseClick(Form->BtnDIN4022, Qt::LeftButton);
    Form->Close1->trigger();
    Form->ActionFileNew->trigger();
    ASSERT_NE(Form->Project(), nullptr);
    EXPECT_EQ(Form->Project()->Document()->LogPageSetUp()->Orientation(), poPortrait);
}

// Prints the four forms with both texts, eight PDFs in all. Each word is assigned to a field by
// its middle and must then fit there with its whole box, so text running over a border is reported
// with the field it came from.
TEST_F(LogSheetPrint, EveryEntryStaysInsideItsFieldInEveryForm) {
    const struct {
        const char* Name;
        QString Text;
    } texts[] = {{"Beschreibung", Description}, {"langes Wort", longWord()}};
    for (int form = 0; form <= 3; ++form) {
        for (const auto& t : texts) {
            SCOPED_TRACE(QStringLiteral("Form %1, %2").arg(form).arg(t.Name).toStdString());
            const QString file = Dir.filePath(QStringLiteral("p%1-%2.KVD").arg(form).arg(t.Text.size()));
            writeProject(file, t.Text);
            ASSERT_TRUE(Form->Open(file));
            Form->ViewActions[vmVerzeichnis]->trigger();
            QTest::mouseClick(formButton(form), Qt::LeftButton);
            ASSERT_EQ(LayerListStyle, form);
            const TPdfPage page =
                ReadPdfWords(printLogSheet(QStringLiteral("f%1-%2.pdf").arg(form).arg(t.Text.size())));
            ASSERT_FALSE(page.Words.empty()) << "pdftotext (poppler-utils) missing or the PDF unreadable";

            const TBox frame = printableArea();
            const std::vector<TBox> fields = fieldsOf(form, frame.L, frame.T, frame.R, frame.B);
            const double rowsTop =
                form == 3 ? frame.T + 2 * std::floor((frame.B - frame.T) / 5) : frame.T + 750;
            const double rowsBottom = form == 3 ? frame.B : frame.T + 750 + 3 * 360;
            std::vector<int> filled(fields.size(), 0);
            // Matches a bare field label such as "a)", which stands beside its field and not in
            // it.
            const QRegularExpression label(QStringLiteral("^[a-i]\\)$"));
            for (const TPdfWord& w : page.Words) {
                // nothing past the frame, the page's edge least of all
                EXPECT_TRUE(inside(w, frame)) << DescribeWord(w).toStdString();
                const double y = (w.Y1 + w.Y2) / 2 / PtPerMM10;
                // Words above or below the layer rows, and labels, are held to the frame check
                // alone, as fieldsOf describes no boxes for them.
                if (y < rowsTop || y > rowsBottom || label.match(w.Text).hasMatch()) continue;
                // a word of a layer row lies in the field its middle is in, and only in a field
                bool found = false;
                // Stops at the first match, so a middle on a shared border counts for the earlier
                // field in the list and is not counted twice.
                for (size_t i = 0; i < fields.size() && !found; ++i) {
                    if (!centreIn(w, fields[i])) continue;
                    found = true;
                    ++filled[i];
                    EXPECT_TRUE(inside(w, fields[i]))
                        << DescribeWord(w).toStdString() << " runs out of " << fields[i].Name.toStdString();
                }
                EXPECT_TRUE(found) << DescribeWord(w).toStdString() << " lies in no field";
            }
            // Without this count, a field printed empty would pass unnoticed, since the loop above
            // looks only at words that are there. writeProject fills every text field, so each box
            // must hold at least one word.
            for (size_t i = 0; i < fields.size(); ++i)
                EXPECT_GT(filled[i], 0) << "nothing in field " << fields[i].Name.toStdString();
            Form->Close1->trigger(); // not saved
            ASSERT_EQ(Form->Project(), nullptr);
        }
    }
}
