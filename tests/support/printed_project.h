#pragma once
// The fixture of the window tests that print a project and read the pages back: a workplace of its own
// with headless messages, printing to PDF, the shipped symbol library, and the project written into the
// test's folder. Every file a test makes can be kept for looking at it (KV_SAVE_PICTURES names a folder).
// Header only: the window it opens lives in the program's library, which only the window tests link.

#include "app/frame_form.h"
#include "app/project_link.h"
#include "core/foundation/symbols/symbol_library.h"
#include "core/project/files_changed_notifier.h"
#include "core/settings/settings_variables.h"
#include "platform/printing/printer.h"
#include "platform/ui/message_service.h"
#include "support/test_support.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test {

/// A copy of File in the folder KV_SAVE_PICTURES names, under its own name; nothing without it.
inline void KeepForLooking(const QString& File) {
    if (const QByteArray to = qgetenv("KV_SAVE_PICTURES"); !to.isEmpty())
        QFile::copy(File, QString::fromLocal8Bit(to) + "/" + QFileInfo(File).fileName());
}

class TPrintedProject : public ::testing::Test {
protected:
    /// The project Write writes is the file Name in the test's folder.
    TPrintedProject(QString Name, std::function<void(const QString&)> Write)
        : FName(std::move(Name)), FWrite(std::move(Write)) {}

    void SetUp() override {
        ASSERT_TRUE(Work.Install(Dir, std::make_unique<THeadlessMessages>()));
        PrintPDF = true;
        FOldLibrary = SymbolLibrary;
        Lib = TSymbolList::CreateFromStream(QStringLiteral(KV_DATA_DIR "/KV7Symbole.SYB"));
        SymbolLibrary = Lib.get();
        File = Dir.filePath(FName);
        FWrite(File);
        ASSERT_TRUE(QFileInfo::exists(File));
        KeepForLooking(File);
    }
    void TearDown() override {
        Printer().OnAskPdfFileName = {};
        Form.reset();
        app::SetProjectFactory({});
        SymbolLibrary = FOldLibrary;
        Work.Restore();
    }

    /// The program's window, shown, with no symbol file to choose.
    void openWindow() {
        app::TFrameFormOptions o;
        o.FilesChanged = std::make_unique<TLocalFilesChangedNotifier>();
        o.ChooseSymbolFile = [](const QString&) { return QString(); };
        Form = std::make_unique<app::TFrameForm>(std::move(o));
        Form->resize(1000, 700);
        Form->show();
        QApplication::processEvents();
    }

    QTemporaryDir Dir;
    QString File;
    std::unique_ptr<app::TFrameForm> Form;
    std::unique_ptr<TSymbolList> Lib;
    TTestWorkplace Work;

private:
    QString FName;
    std::function<void(const QString&)> FWrite;
    TSymbolList* FOldLibrary = nullptr;
};

} // namespace kv::test
