#pragma once
// 8-bit code pages of the stored formats: Windows-1252 (the ANSI code page) and code page 850 (OEM).

#include <QByteArray>
#include <QString>

namespace kv {

QString FromWin1252(const QByteArray& Bytes);
QString FromWin1252(const char* Bytes, qsizetype Length);
/// Characters without a Windows-1252 code become '?'.
QByteArray ToWin1252(const QString& Text);

QString FromCP850(const QByteArray& Bytes);
QByteArray ToCP850(const QString& Text);

} // namespace kv
