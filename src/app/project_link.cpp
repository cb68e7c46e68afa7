#include "app/project_link.h"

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
