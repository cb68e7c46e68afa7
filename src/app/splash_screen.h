#pragma once
// The splash screen shown while the program starts, and the program's version texts.

#include <QString>
#include <QWidget>

namespace kv::app {

/// The program's name and the version property of its information block.
inline const char* const ApplicationName = "Koral Vist";
inline const char* const ApplicationVersionProperty = "7.0";
inline const char* const PublisherLine = "Terravon";

/// "V. " and the program's file version as four numbers ("V. 7.1.0.0"); empty when the program
/// carries no version.
QString FileVersionText();

/// A frameless window centred on the screen: the program's name, "V. " with the version property and
/// the publisher line.
class TSplashScreen : public QWidget {
    Q_OBJECT
public:
    TSplashScreen();
};

} // namespace kv::app
