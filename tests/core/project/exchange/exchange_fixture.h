/*
 * Swaps two process-wide objects, the SymbolLibrary pointer and the message service, for ones
 * belonging to the test, and puts the previous ones back afterwards. In between, a test fills
 * projects through addBorehole, writes into a temporary directory through path and looks at raised
 * messages through Msgs.
 */
#pragma once
// The shipped symbol library and settings for the exchange tests, and a project of boreholes made
// as a user makes them.

#include "core/borehole/borehole.h"
#include "core/column/layer.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/project.h"
#include "core/settings/settings_variables.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test {

class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        ResetSettingsVariables();
        SetDataFolder(QStringLiteral(KV_DATA_DIR "/"));
        savedLibrary = SymbolLibrary;
        lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = lib.get();
        oldMessages = SetMessageService(std::make_unique<THeadlessMessages>());
        // Msgs is a borrowed pointer: the service was handed over just before, and the cast holds
        // only while that object stays installed.
        Msgs = static_cast<THeadlessMessages*>(&Messages());
    }
    void TearDown() override {
        // The global must stop pointing at lib before the fixture's members are destroyed.
        SymbolLibrary = savedLibrary;
        SetMessageService(std::move(oldMessages));
    }

    QString path(const QString& Name) const { return Dir.filePath(Name); }

    /// A borehole with coordinates and two layers.
    TProfil* addBorehole(TProject& P, const QString& Name, double Rechts, double Hoch) {
        TProfil* b = P.CreateNewBoreHole();
        b->SetName(Name);
        b->SetRechts(Rechts);
        b->SetHoch(Hoch);
        b->SetNNAltitude(101.25);
        b->InsertLayer(QStringLiteral("Sand"), 2.5, 0);
        // Depth comes before top: this layer runs from 2.5 to 12.5, beginning where the Sand ends.
        b->InsertLayer(QStringLiteral("Ton"), 12.5, 2.5);
        b->ResortLayers();
        return b;
    }

    QTemporaryDir Dir;
    std::unique_ptr<TSymbolList> lib;
    TSymbolList* savedLibrary = nullptr;
    THeadlessMessages* Msgs = nullptr;

private:
    std::unique_ptr<IMessageService> oldMessages;
};

} // namespace kv::test
