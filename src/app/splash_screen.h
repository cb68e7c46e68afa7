#pragma once
// The splash screen shown while the program starts, and the program's version texts.

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;

namespace kv::app {

class TVersionInfo;

/// The program's name and the version property of its information block.
inline const char* const ApplicationName = "Koral Vist";
inline const char* const ApplicationVersionProperty = "7.0";
inline const char* const PublisherLine = "Terravon";

/// "V. " and the program's file version as four numbers ("V. 7.1.0.0"); empty when the program
/// carries no version information.
QString FileVersionText();
/// The same of any version information.
QString FileVersionText(const TVersionInfo& Version);

/// The picture with the labels over it, sized to the picture when it has one (else the design size).
class TPictureForm : public QWidget {
    Q_OBJECT
public:
    TPictureForm(QWidget* Parent, Qt::WindowFlags Flags, const QImage& Picture, QColor LabelsColor);
    QLabel* Picture = nullptr;
    /// Bottom left: the publisher; above it the second line (the contact line or empty).
    QLabel* LblPublisher = nullptr;
    QLabel* LblWebsite = nullptr;
    /// Top right: the version text.
    QLabel* LblVersion = nullptr;

protected:
    void resizeEvent(QResizeEvent* Event) override;
};

/// The splash of the program: the picture centred on the screen, "V. " with the version property and
/// the publisher line.
class TBmpSplashForm : public TPictureForm {
    Q_OBJECT
public:
    TBmpSplashForm(const QImage& Picture, QColor LabelsColor, const QString& Publisher,
                   const QString& Version);
};

/// The splash of the plain information block: "Willkommen zu" and the name with the version.
class TFormSplash : public QWidget {
    Q_OBJECT
public:
    TFormSplash(const QString& AppName, const QString& Version);
    QLabel* LblWelcome = nullptr;
    QLabel* LblApp = nullptr;
};

} // namespace kv::app
