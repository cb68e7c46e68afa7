#pragma once
// The CAD application object: creates drawings and colour objects. Drawing routines receive it and add
// their entities to the model space of its active document.

#include "platform/cad/cad_document.h"

#include <QString>
#include <memory>
#include <vector>

namespace kv {

class IAcadApplication {
public:
    IAcadApplication() = default;
    IAcadApplication(const IAcadApplication&) = delete;
    IAcadApplication& operator=(const IAcadApplication&) = delete;

    /// Folder where support files are looked for; kept, the built-in line types need none.
    void SetSupportPath(const QString& Path) { FSupportPath = Path; }
    const QString& SupportPath() const { return FSupportPath; }

    /// A new empty drawing (no template); it becomes the active document.
    IAcadDocument* AddDocument();
    /// Raises ECadError when no document has been added.
    IAcadDocument& ActiveDocument() const;
    int DocumentCount() const { return static_cast<int>(FDocuments.size()); }

    /// A new colour object (black).
    std::unique_ptr<IAcadAcCmColor> CreateColor() const { return std::make_unique<IAcadAcCmColor>(); }

private:
    QString FSupportPath;
    std::vector<std::unique_ptr<IAcadDocument>> FDocuments;
    IAcadDocument* FActive = nullptr;
};

} // namespace kv
