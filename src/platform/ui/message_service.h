#pragma once
// The one way the document model talks to the user: information, warnings, errors and questions.
// The program installs a service that shows message boxes; the default is headless: it records
// every message and answers questions with a preset.

#include <QString>
#include <QStringList>
#include <memory>

namespace kv {

enum class TMsgKind { Information, Warning, Error, Confirmation };
/// Answers, numbered as the dialog results of the message boxes.
enum TMsgAnswer : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrRetry = 4, mrYes = 6, mrNo = 7 };
enum class TMsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

class IMessageService {
public:
    virtual ~IMessageService() = default;
    virtual TMsgAnswer Show(TMsgKind Kind, const QString& Text, TMsgButtons Buttons) = 0;
    /// The default message beep (a refused action); silent unless the service sounds it.
    virtual void Beep() {}
};

/// Records every message; questions get the preset answer.
class THeadlessMessages : public IMessageService {
public:
    TMsgAnswer Show(TMsgKind Kind, const QString& Text, TMsgButtons Buttons) override;
    void Beep() override { ++Beeps; }
    TMsgAnswer Answer = mrCancel;
    int Beeps = 0;
    QStringList Texts;
    QList<TMsgKind> Kinds;
};

IMessageService& Messages();
/// Installs a service (null restores the headless default); returns the previous one.
std::unique_ptr<IMessageService> SetMessageService(std::unique_ptr<IMessageService> Service);

void ShowInformation(const QString& Text);
void ShowWarning(const QString& Text);
void ShowError(const QString& Text);
TMsgAnswer AskQuestion(const QString& Text, TMsgButtons Buttons = TMsgButtons::YesNo);
/// The default message beep through the message service.
void MessageBeep();

} // namespace kv
