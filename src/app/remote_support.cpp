/*
 * Looks up the remote-support program, shows an instruction window with two links and starts the
 * program when its link is clicked. Execute hands the HTML text to the form and connects the
 * label's link signal to LinkClicked, which calls StartApp or accepts the form. The session does
 * not search for the program itself, so AppPath, Arguments and PhoneNumber have to be set before
 * Execute. The optional function members replace the modal loop, the process start and the error
 * box where they are set.
 */
#include "app/remote_support.h"

#include <QDir>
#include <QFrame>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace kv::app {

// An absolute setting whose file does not exist also falls through to the program folder, by its
// last part alone: "tools/kvsupport" with the folder "/opt/kv" is tried as "/opt/kv/kvsupport".
QString FindSupportProgram(const QString& Setting, const QString& ProgramFolder) {
    if (Setting.isEmpty()) return {};
    const QFileInfo asIs(Setting);
    if (asIs.isAbsolute() && asIs.isFile()) return asIs.absoluteFilePath();
    // in the program's folder only the bare file name counts
    if (ProgramFolder.isEmpty() || !QFileInfo(ProgramFolder).isAbsolute()) return {};
    const QString name = asIs.fileName();
    // A setting ending in a slash has an empty file name, and the dot names stand for folders.
    if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String(".")) return {};
    const QFileInfo inFolder(QDir(ProgramFolder).filePath(name));
    return inFolder.isFile() ? inFolder.absoluteFilePath() : QString();
}

TFormInfo::TFormInfo(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("FormInfo"));
    setWindowTitle(QStringLiteral("Desktop-Sharing starten"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AdvPanel = new QLabel(this);
    AdvPanel->setObjectName(QStringLiteral("AdvPanel"));
    AdvPanel->setTextFormat(Qt::RichText);
    AdvPanel->setWordWrap(true);
    AdvPanel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    AdvPanel->setContentsMargins(8, 10, 8, 8);
    // Without the background fill the white set in the palette below would not be painted.
    AdvPanel->setAutoFillBackground(true);
    QPalette pal = AdvPanel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    AdvPanel->setPalette(pal);
    // The label emits linkActivated, on which Execute relies, only while it does not open links
    // itself.
    AdvPanel->setOpenExternalLinks(false);
    AdvPanel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // the text scrolls only where the screen is too low for it
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("AdvPanelScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area becomes the panel's parent here; the AdvPanel pointer stays usable as long
    // as the form lives.
    scroll->setWidget(AdvPanel);
    layout->addWidget(scroll);
    resize(PanelWidth, 300);
}

void TFormInfo::SetText(const QString& Text) {
    AdvPanel->setText(Text);
    // as wide as the panel is meant (or as its longest word), as high as its text at that width
    const int width = std::max(PanelWidth, AdvPanel->minimumSizeHint().width());
    int height = AdvPanel->heightForWidth(width);
    // A label that has no height for a given width answers with a negative value.
    if (height <= 0) height = AdvPanel->sizeHint().height();
    // At most nine tenths of the free screen height: with 1000 pixels available a text of 1200
    // gives a window of 900, and the rest scrolls.
    if (const QScreen* s = screen()) height = std::min(height, s->availableGeometry().height() * 9 / 10);
    resize(width, height);
}

QString TDesktopSharingSession::PanelText() const {
    // The href names must match the strings LinkClicked compares. The phone number is escaped
    // because the panel shows rich text.
    return QStringLiteral("<P align=\"center\"><FONT  size=\"8\"  face=\"Verdana\" ><B>Online Desktop "
                          "Sharing</B><BR><BR>Mit dieser Funktion können Sie auf den Bildschirm der "
                          "Terravon Software schauen. Sie benötigen eine Internet-Verbindung um diese "
                          "Funktion zu verwenden.") +
           QStringLiteral("<BR><BR>Wählen Sie die folgende Telefonnummer:<BR><B>%1</B>")
               .arg(PhoneNumber.toHtmlEscaped()) +
           QStringLiteral("<BR>um den technischen Support zu kontaktieren.<BR><BR>") +
           QStringLiteral(
               "<A href=\"StartApp\">Klicken Sie hier um die Desktop-Sharing-Software zu "
               "starten.</A><BR><BR>Geben Sie dann die Session-Nr. ein die Sie vom technischen "
               "Support erhalten haben.<BR><BR><A href=\"Close\">Fenster schließen</A></FONT></P>");
}

void TDesktopSharingSession::Execute(QWidget* Parent) {
    TFormInfo form(Parent);
    form.SetText(PanelText());
    // The form is the connection's context object, so the lambda with its reference to the form
    // goes when the form does.
    QObject::connect(form.AdvPanel, &QLabel::linkActivated, &form,
                     [this, &form](const QString& Link) { LinkClicked(Link, &form); });
    if (ExecModal)
        ExecModal(form);
    else
        form.exec();
}

bool TDesktopSharingSession::LinkClicked(const QString& Link, QDialog* Form) {
    if (Link == QLatin1String("StartApp")) {
        // The result is dropped: the link counts as handled even when the start failed, as
        // StartApp reports that itself, and the window stays open.
        StartApp();
        return true;
    }
    if (Link == QLatin1String("Close")) {
        if (Form) Form->accept();
        return true;
    }
    return false;
}

bool TDesktopSharingSession::StartApp() {
    const QFileInfo program(AppPath);
    bool started = false;
    if (program.isAbsolute() && program.isFile()) {
        started = StartDetached ? StartDetached(program.absoluteFilePath(), Arguments)
                                : QProcess::startDetached(program.absoluteFilePath(), Arguments);
    }
    // A path that fails the check and a start that fails both end here with the same message.
    if (!started) {
        const QString text = QString::fromUtf8(SupportFileNotFound).arg(AppPath);
        if (ShowError)
            ShowError(text);
        else
            QMessageBox::critical(nullptr, QStringLiteral("Fehler"), text);
    }
    return started;
}

} // namespace kv::app
