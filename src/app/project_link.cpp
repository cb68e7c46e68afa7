#include "app/project_link.h"

#include "core/project/project.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/message_service.h"

namespace kv::app {

namespace {
TProjectFactory& factory() {
    static TProjectFactory f;
    return f;
}
} // namespace

void SetProjectFactory(TProjectFactory Factory) {
    factory() = std::move(Factory);
}

const TProjectFactory& ProjectFactory() {
    return factory();
}

namespace {
/// The program's project document behind the window's interface.
class TProjectDocument : public IOpenProject {
public:
    explicit TProjectDocument(std::unique_ptr<TProject> Project) : FProject(std::move(Project)) {}
    QString ProjectName() const override { return FProject->Name(); }
    TViewMode ViewMode() const override { return FProject->ViewMode(); }
    void SetViewMode(TViewMode Value) override { FProject->SetViewMode(Value); }
    TSize Sheet() const override {
        const TPoint s = FProject->Sheet();
        return {s.X, s.Y};
    }
    TRect Margin() const override { return FProject->Margin(); }
    bool HasActiveBorehole() const override { return FProject->Activ() != nullptr; }
    void DrawD2D(TDirect2DCanvas& Canvas) override { FProject->Draw(Canvas); }
    void RefreshOLEItems() override {}
    bool Save(const QString& FileName) override {
        if (FileName.isEmpty()) return false;
        try {
            FProject->SaveToStream(FileName);
            return true;
        } catch (const Exception& e) {
            ShowError(e.Message());
        }
        return false;
    }

private:
    std::unique_ptr<TProject> FProject;
};
} // namespace

void InstallProjectDocument() {
    SetProjectFactory({[](const QString& FileName) -> std::unique_ptr<IOpenProject> {
                           TProjectOpenResult r = TProject::Open(FileName);
                           if (r.Status != lsOk || !r.Project) {
                               ShowError(r.Message);
                               return nullptr;
                           }
                           return std::make_unique<TProjectDocument>(std::move(r.Project));
                       },
                       []() -> std::unique_ptr<IOpenProject> {
                           return std::make_unique<TProjectDocument>(std::make_unique<TProject>());
                       }});
}

std::unique_ptr<IOpenProject> ReadProjectFile(const QString& FileName) {
    if (!factory().Read) {
        ShowError(QString::fromUtf8(ProjectFilesNotYet));
        return nullptr;
    }
    try {
        return factory().Read(FileName);
    } catch (const Exception& e) {
        ShowError(e.Message());
    } catch (const std::exception& e) {
        ShowError(QString::fromLocal8Bit(e.what()));
    }
    return nullptr;
}

std::unique_ptr<IOpenProject> CreateNewProject() {
    if (!factory().Create) {
        ShowError(QString::fromUtf8(NewProjectsNotYet));
        return nullptr;
    }
    return factory().Create();
}

} // namespace kv::app
