#pragma once
// Indented text of an object tree, for diagnosing stored files.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace kv {

class TObject;

class TObjectDumper {
public:
    /// One line "Name = Value" at the current depth.
    void Field(const QString& Name, const QVariant& Value);
    /// A nested object: its class name, then its fields one level deeper.
    void Object(const QString& Name, const TObject* Obj);
    /// A heading for a group of lines one level deeper; close with EndGroup.
    void BeginGroup(const QString& Title);
    void EndGroup();

    const QStringList& Lines() const { return FLines; }
    QString Text() const { return FLines.join('\n') + '\n'; }

private:
    QString indent() const { return QString(FDepth * 2, ' '); }
    QStringList FLines;
    int FDepth = 0;
};

} // namespace kv
