#pragma once
// The program's information block: its name and version, the splash while it starts and the about
// box ("&Info"). The plain block shows them in plain forms; the picture block over a product
// picture; TTVAppInfo is the program's own.

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QObject>
#include <functional>
#include <memory>

class QLabel;

namespace kv::app {

class TPictureForm;
class TVersionInfo;

class TApplicationInfo : public QObject {
    Q_OBJECT
public:
    explicit TApplicationInfo(QObject* Owner = nullptr);
    ~TApplicationInfo() override;

    QString AppName;
    QString Version;
    /// The version information asked; unset: the running program's.
    const TVersionInfo* VersionInfo = nullptr;
    /// The window the about box is centred on.
    QWidget* MainWindow = nullptr;

    /// "V. " and the file version when the program carries version information, else "V. " and the
    /// Version property.
    QString VersionText() const;

    /// Shows the about box modally; it is released afterwards, also after an error.
    virtual void AboutDlg();
    /// The splash exists.
    bool DisplaySplash() const { return FSplash != nullptr; }
    /// Shows the splash (again), or hides and frees it.
    void SetDisplaySplash(bool Value);
    QWidget* Splash() const { return FSplash.get(); }

    /// Runs a modal form; unset: its exec().
    std::function<int(QDialog& Dialog)> ExecModal;

protected:
    virtual std::unique_ptr<QDialog> createAbout();
    virtual std::unique_ptr<QWidget> createSplash();

private:
    std::unique_ptr<QWidget> FSplash;
};

class TImageApplicationInfo : public TApplicationInfo {
    Q_OBJECT
public:
    using TApplicationInfo::TApplicationInfo;
    /// The product picture; the forms take its size when it has one.
    QImage ScreenBitmap;
    QString Publisher;
    QString Website;
    QColor LabelsColor = Qt::white;

protected:
    std::unique_ptr<QDialog> createAbout() override;
    std::unique_ptr<QWidget> createSplash() override;
};

/// The program's information block.
class TTVAppInfo : public TImageApplicationInfo {
    Q_OBJECT
public:
    explicit TTVAppInfo(QObject* Owner = nullptr);
};

/// The product picture of the program.
QImage ProductPicture();

/// The about box over the picture: a click on the picture closes it with OK.
class TBmpAboutForm : public QDialog {
    Q_OBJECT
public:
    TBmpAboutForm(QWidget* Parent, const QImage& Picture, QColor LabelsColor);
    TPictureForm* Form = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

/// The plain about box: the program's name and the version text.
class TDlgAbout : public QDialog {
    Q_OBJECT
public:
    TDlgAbout(QWidget* Parent, const QString& AppName, const QString& VersionText);
    QLabel* LblApp = nullptr;
    QLabel* LblVersion = nullptr;
};

} // namespace kv::app
