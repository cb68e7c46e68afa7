// A project file's layer depths are read within the layer's own range (0 to 15,000 m), not the range of
// any depth: a bottom of -100,000 m or 99,999 m and a top that is no number are each said when the file
// is opened, and what is kept is within the range, so that saving writes no such depth again.

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/column/sort_list.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "platform/ui/message_service.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kv;

TEST(LayerDepths, AProjectFilesLayerDepthsOutsideTheLayersRangeAreSaidAndHeld) {
    ResetSettingsVariables();
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* What;
        double Top, Bottom;
        double WantTop, WantBottom;
        const char* Note; ///< what the note of the opening says
    } cases[] = {
        {"Unterkante über dem Ansatzpunkt", 0, -100000, 0, 0, "Tiefe: -100000 wurde auf 0 m gesetzt (erlaubt 0 bis 15000)."},
        {"Unterkante tiefer als 15 km", 2, 99999, 2, 15000, "Tiefe: 99999 wurde auf 15000 m gesetzt (erlaubt 0 bis 15000)."},
        {"Oberkante keine Zahl", NaN, 3, 0, 3, "Tiefe: keine Zahl wurde auf 0 m gesetzt (erlaubt 0 bis 15000)."},
        {"Oberkante über dem Ansatzpunkt", -7.5, 4, 0, 4, "Tiefe: -7,5 wurde auf 0 m gesetzt (erlaubt 0 bis 15000)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        QTemporaryDir dir;
        const QString file = dir.filePath("projekt.kvd");
        {
            TProject p;
            TProfil* b = p.CreateNewBoreHole();
            b->Layers()->Add(new TLayer(b->Scale(), c.Top, c.Bottom));
            p.SaveToStream(file);
        }
        auto messages = std::make_unique<THeadlessMessages>();
        THeadlessMessages* said = messages.get();
        auto previous = SetMessageService(std::move(messages));
        TProjectOpenResult r = TProject::Open(file);
        const QStringList texts = said->Texts;
        SetMessageService(std::move(previous));
        ASSERT_EQ(r.Status, lsOk) << r.Message.toStdString();
        // said, not taken silently
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts[0].contains(QString::fromUtf8(c.Note))) << texts[0].toStdString();
        // and held within the layer's range
        TProfil* b = r.Project->Profil(0);
        ASSERT_EQ(b->NumLayers(), 1);
        const TDrawItem* layer = b->Layers()->DrawItem(0);
        EXPECT_EQ(layer->GetDepth(), c.WantBottom);
        EXPECT_EQ(layer->GetSndDepth(), c.WantTop);
    }
}
