/*
 * Turns stratigraphy files into loaded stratigraphies, keeps them in memory by file name, and
 * writes them back as a pair: the object stream and an XML twin beside it. A lookup hands out a
 * pointer into a cached entry, so the pointer is valid only until that entry is freed, by a reload
 * of the default or by clearing the others. Exceptions from reading, importing and saving are
 * shown as messages here; saving and importing also return false.
 */
#include "core/settings/stratigraphy_files.h"

#include "core/settings/settings_variables.h"
#include "core/settings/text_file_decoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/reason_text.h"
#include "platform/ui/message_service.h"

#include <QFile>
#include <QFileInfo>

namespace kv {

std::unique_ptr<TStratFiles> StratFiles;

// --- TStratlistWrapper ---

TStratlistWrapper::TStratlistWrapper(const QString& AFilename)
    : FFilename(AFilename), FStratalist(std::make_unique<TStratalist>()) {
    try {
        QString twin = ChangeFileExt(AFilename, ".xml");
        if (!AFilename.isEmpty() && QFileInfo(twin).isFile())
            FStratalist->LoadFromXML(twin);
        else if (!AFilename.isEmpty() && QFileInfo(AFilename).isFile())
            FStratalist->LoadFromStream(AFilename);
    } catch (const std::exception& e) {
        ShowWarning(QString("Die Stratigraphie-Datei \"%1\" kann nicht gelesen werden.\n%2")
                        .arg(AFilename, ReasonText(e)));
    }
    // A try of its own, so the legend settings are still read after the file itself failed to
    // load.
    try {
        FStratalist->ReadFromReg(RegistryKey);
    } catch (const std::exception& e) {
        ShowWarning(QString("Die Einstellungen der Stratigraphie-Legende können nicht gelesen werden.\n%1")
                        .arg(ReasonText(e)));
    }
}

TStratlistWrapper::~TStratlistWrapper() = default;

// --- TStratFiles ---

TStratFiles::TStratFiles() : TObjectList(true, 4) {
    LoadDefault();
}

TStratFiles::~TStratFiles() {
    FreeAll();
}

TStratalist* TStratFiles::GetStratalist(const QString& Filename) {
    // Entry 0 is matched against the current StratFileName, not the name it was loaded from:
    // should that setting change, LoadDefault must run before this returns the new file.
    if ((Filename.isEmpty() || Filename == StratFileName) && Count() > 0) return &Wrapper(0)->Stratalist();
    for (int32_t i = 1; i < Count(); ++i)
        if (Wrapper(i)->Filename() == Filename) return &Wrapper(i)->Stratalist();
    // A missing or unreadable file gets an entry too, so its warning appears once and later
    // lookups do not read the disk again.
    auto* w = new TStratlistWrapper(Filename);
    Add(w);
    return &w->Stratalist();
}

void TStratFiles::LoadDefault() {
    // Built before the old entry goes, so an exception here leaves the cache as it was.
    auto w = std::make_unique<TStratlistWrapper>(StratFileName);
    if (Count() > 0) FreeAt(0);
    Insert(0, w.release());
}

void TStratFiles::FreeAllButDefault() {
    while (Count() > 1)
        FreeAt(Count() - 1);
}

// --- main-window operations ---

bool SaveStratigraphy(TStratalist& List, const QString& FileName) {
    const QString twin = ChangeFileExt(FileName, ".xml");
    try {
        List.SaveToStream(FileName);
    } catch (const std::exception& e) {
        ShowError(QString("Die Stratigraphie kann nicht in \"%1\" gespeichert werden.\n%2")
                      .arg(FileName, ReasonText(e)));
        return false;
    }
    // Reached only once the object stream is written; if that failed, the old twin stays and is
    // still the one loaded.
    try {
        List.SaveToXML(twin);
        return true;
    } catch (const std::exception& e) {
        // the twin is read first: an old one left beside the new file would hide it
        QFile::remove(twin);
        ShowError(QString("Die Stratigraphie kann nicht in \"%1\" gespeichert werden.\n%2")
                      .arg(twin, ReasonText(e)));
        return false;
    }
}

bool ImportStratigraphyText(TStratalist& List, const QString& TextFile, const QString& FileName) {
    // a missing file is not found; a folder, pipe or device is refused by the reading door, saying
    // what it is
    if (TextFile.isEmpty() || !QFileInfo::exists(TextFile)) {
        ShowError(QString("Die Datei \"%1\" wurde nicht gefunden.").arg(TextFile));
        return false;
    }
    try {
        List.LoadFromTxt(TextFile);
    } catch (const std::exception& e) {
        ShowError(QString("Die Stratigraphie wurde nicht importiert.\n%1").arg(ReasonText(e)));
        return false;
    }
    // The units of List are already replaced here, so a false from the save does not mean that
    // List is unchanged.
    return SaveStratigraphy(List, FileName);
}

} // namespace kv
