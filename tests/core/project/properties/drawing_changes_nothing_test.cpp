// Drawing changes nothing: the saved bytes of a project are the same before and after every view and
// page of it is drawn on paper and on the screen, printed to PDF, exported as a CAD drawing and as every
// kind of picture, and each borehole, well and diagram saves its own picture. Checked over the example
// project, over the stress project with its sheets (some of its layers naming their unit only by
// abbreviation) and over generated projects (KV_SEEDS of them; there the raster picture stands for its
// three formats, which share one drawing, and the PDF for the paper it prints). Each drawing is
// followed by a save, so that a change is named by the drawing that made it and by the fields it
// changed.
#include "core/borehole/borehole.h"
#include "core/borehole/well_sketch.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/foundation/d2d_tools.h"
#include "core/foundation/object_dumper.h"
#include "core/foundation/object_list.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/logsymbols/diagram_symbol.h"
#include "core/project/cross_section.h"
#include "core/project/drawing_sheet.h"
#include "core/project/print_ui.h"
#include "core/project/project.h"
#include "core/project/project_export.h"
#include "core/settings/settings_variables.h"
#include "core/settings/stratigraphy_files.h"
#include "platform/d2d/direct2d_canvas.h"
#include "platform/gdi/painter_canvas.h"
#include "platform/printing/printer.h"
#include "support/generated_project.h"
#include "support/log_fixture.h"
#include "support/shipped_data.h"
#include "support/stress_sheets.h"
#include "support/test_support.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace kv;
using namespace kv::test;

namespace {

class DrawingChangesNothing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Shipped.emplace(true);
        SetPrintUI(std::make_unique<THeadlessPrintUI>());
        Printer().OnAskPdfFileName = [this](const QString&) { return Dir.filePath(QStringLiteral("druck.pdf")); };
    }
    void TearDown() override {
        Printer().OnAskPdfFileName = {};
        SetPrintUI(nullptr);
        Shipped.reset();
    }

    /// The bytes the project saves.
    QByteArray saved(TProject& P) {
        const QString file = Dir.filePath(QStringLiteral("stand.KVD"));
        P.SaveToStream(file);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    static QStringList dump(const TProject& P) {
        TObjectDumper d;
        d.Object(QStringLiteral("Projekt"), &P);
        return d.Lines();
    }

    /// Runs Step, then checks that the project saves the bytes it saved before; a change is reported
    /// with the step's name and the first lines of the project's dump that differ.
    void step(TProject& P, const QString& Name, const std::function<void()>& Step) {
        Step();
        const QByteArray now = saved(P);
        if (now == FBytes) return;
        const QStringList& before = FDump;
        const QStringList after = dump(P);
        QString diff;
        int shown = 0;
        for (qsizetype i = 0; i < std::max(before.size(), after.size()) && shown < 8; ++i) {
            const QString b = i < before.size() ? before[i] : QString();
            const QString a = i < after.size() ? after[i] : QString();
            if (a == b) continue;
            diff += QStringLiteral("\n  - %1\n  + %2").arg(b, a);
            ++shown;
        }
        ADD_FAILURE() << Name.toStdString() << " changed the saved project" << diff.toStdString();
        FBytes = now;
        FDump = after;
    }

    /// Every view of every borehole, section and drawing sheet on paper, on screen, as a CAD drawing
    /// and as every picture; every page of the log sheets and the legend; each borehole's and well's
    /// own picture, each diagram's picture and metafile.
    void drawEverything(TProject& P, bool Every = true) {
        FEvery = Every;
        FBytes = saved(P);
        FDump = dump(P);
        const TViewMode view0 = P.ViewMode();
        TProfil* active0 = P.Activ();
        TSchnitt* section0 = P.Schnitt();
        TDrawing* drawing0 = P.Drawing();
        for (int32_t b = 0; b < P.Count(); ++b) {
            TProfil* p = P.Profil(b);
            navigate(P, [&] { P.SetActiv(p); });
            const QString name = QStringLiteral("Bohrung %1: ").arg(b + 1);
            for (TViewMode v : {vmProfil, vmVerzeichnis, vmAusbau})
                drawView(P, v, -1, name);
            // the sheets of the whole project, once
            for (TViewMode v : {vmLegende, vmKarte, vmTable})
                if (b == 0) drawView(P, v, -1, QString());
            for (int32_t i = 0; i < P.CrossSections().Count() && b == 0; ++i)
                drawView(P, vmSchnitt, i, QStringLiteral("Schnitt %1: ").arg(i + 1));
            for (int32_t i = 0; i < P.DrawingColl().Count() && b == 0; ++i)
                drawView(P, vmDrawing, i, QStringLiteral("Zeichnung %1: ").arg(i + 1));
            step(P, name + "SaveGraphic", [&] { p->SaveGraphic(Dir.filePath(QStringLiteral("bohrung.png")), 20); });
            if (p->Ausbau())
                step(P, name + "SaveGraphic des Ausbaus", [&] {
                    p->Ausbau()->SaveGraphic(Dir.filePath(QStringLiteral("ausbau.png")), 20);
                });
            for (TObject* o : *p->SpSymbols())
                if (auto* c = dynamic_cast<TKVChart*>(o))
                    step(P, name + "Diagrammbild", [&] {
                        c->Picture(4, 800);
                        c->MetafileData();
                    });
        }
        P.SetActiv(active0);
        P.SetSchnitt(section0);
        P.SetDrawing(drawing0);
        P.SetViewMode(view0);
    }

    /// Moves to another borehole, view or sheet: what the file keeps of where the user stands (and the
    /// legend's lists, which its view gathers when it is entered) is not a drawing's doing, so the bytes
    /// after it are the new ground.
    void navigate(TProject& P, const std::function<void()>& Move) {
        Move();
        FBytes = saved(P);
        FDump = dump(P);
    }

    void drawView(TProject& P, TViewMode V, int32_t Selection, const QString& Name) {
        navigate(P, [&] {
            P.SetViewMode(V);
            if (Selection >= 0) P.SetSelection(Selection);
        });
        const QString name = Name + QStringLiteral("Ansicht %1 ").arg(int(V));
        // paper first: what it shows must not wait for the screen to have drawn
        step(P, name + "Papier", [&] {
            QImage img = BlankImage(400, 400);
            TPainterCanvas c(&img);
            c.SetMapMode(MM_ANISOTROPIC);
            c.SetWindowExtEx(254, 254);
            c.SetViewportExtEx(24, 24);
            P.Draw(c);
            for (int32_t page = 1; page <= P.GetNumPages(); ++page)
                P.DrawPage(c, page);
        });
        step(P, name + "Bildschirm", [&] {
            QImage img = BlankImage(400, 400);
            TDirect2DCanvas c(&img);
            c.BeginDraw();
            D2DCreateBrushes(&c);
            c.RenderTarget().SetTransform(TD2DMatrix3x2F::Scale(0.1f, 0.1f));
            P.Draw(c);
            c.EndDraw();
        });
        for (const char* ext : {"png", "jpg", "bmp", "emf", "wmf", "dxf"}) {
            if (!FEvery && (qstrcmp(ext, "jpg") == 0 || qstrcmp(ext, "bmp") == 0)) continue;
            step(P, name + ext, [&] {
                TMessageCapture quiet;
                ExportProjectPicture(P, Dir.filePath(QStringLiteral("bild.") + QLatin1String(ext)));
            });
        }
        if (!FEvery) return;
        step(P, name + "PDF", [&] {
            TMessageCapture quiet;
            P.PrintToPDF = true;
            P.PrintPDF();
            P.PrintToPDF = false;
        });
    }

    QTemporaryDir Dir;

private:
    QByteArray FBytes;
    bool FEvery = true;
    QStringList FDump;
    std::optional<TShippedData> Shipped;
};

TEST_F(DrawingChangesNothing, ExampleProject) {
    TProjectOpenResult r = TProject::Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"));
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    drawEverything(*r.Project);
}

// The example with values no drawing rounds to: depths, altitudes and coordinates of more decimals
// than the drawings show, so that a drawing that wrote back what it shows changes them.
TEST_F(DrawingChangesNothing, ExampleProjectWithFineValues) {
    TProjectOpenResult r = TProject::Open(QStringLiteral(KV_DATA_DIR "/examples/Beispielprojekt.KVD"));
    ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
    TProject& p = *r.Project;
    for (int32_t b = 0; b < p.Count(); ++b) {
        TProfil* hole = p.Profil(b);
        hole->SetNNAltitude(hole->NNAltitude() + 0.01234567);
        hole->SetFPAltitude(hole->FPAltitude() + 0.00765432);
        hole->SetX(hole->X() + 0.3456789);
        hole->SetY(hole->Y() + 0.9876543);
        // every boundary a little deeper, the deepest most: the order stays
        for (int32_t i = 0; i < hole->NumLayers(); ++i)
            hole->Layer(i)->SetDepth(hole->Layer(i)->Depth() + 0.00123457 * (i + 1));
        hole->ResortLayers();
        for (int32_t i = 0; i < hole->SymbolCount(); ++i) {
            TDrawItem* s = hole->SpSymbols()->DrawItem(i);
            s->SetDepth(s->GetDepth() + 0.00345678);
        }
    }
    drawEverything(p);
}

TEST_F(DrawingChangesNothing, StressProjectWithUnitsByAbbreviation) {
    std::unique_ptr<TProject> p = MakeStressFixture();
    AddStressSheets(*p);
    // the borehole with the shipped units: the lower half of its layers names them by abbreviation
    for (int32_t b = 0; b < p->Count(); ++b) {
        TProfil* bh = p->Profil(b);
        if (bh->Name() != StressSignsName) continue;
        bh->SetShowStratigraphie(true);
        for (int32_t i = bh->NumLayers() / 2; i < bh->NumLayers(); ++i)
            if (size_t(i) < StressStratigraphyShort.size()) {
                bh->Layer(i)->SetStratigraphie(QString());
                bh->Layer(i)->SetStratAb(StressStratigraphyShort[size_t(i)]);
            }
    }
    drawEverything(*p);
}

TEST_F(DrawingChangesNothing, GeneratedProjects) {
    for (uint32_t seed : GeneratedSeeds()) {
        std::unique_ptr<TProject> p = GenerateProject(seed, TGeneratedProjectOptions::Small());
        ASSERT_TRUE(p);
        SCOPED_TRACE(QStringLiteral("Projekt %1: %2").arg(seed).arg(Summary(*p)).toStdString());
        drawEverything(*p, false);
    }
}

} // namespace
