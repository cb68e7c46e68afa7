#pragma once
// Indented text of an object tree, for diagnosing stored files.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace kv {

class TObject;

class TObjectDumper {
public:
    /// One line "Name = Value" at the current depth.
    void Field(const QString& Name, const QVariant& Value);
    /// A nested object: its class name, then its fields one level deeper. Owned: the object belongs to
    /// the one that writes it (false for the items of a list that only refers to them).
    void Object(const QString& Name, const TObject* Obj, bool Owned = true);
    /// A heading for a group of lines one level deeper; close with EndGroup.
    void BeginGroup(const QString& Title);
    void EndGroup();

    /// Told of every nested object before anything of it is read; when it answers false the object
    /// is neither followed nor written. Used to walk an object tree without its text.
    std::function<bool(const TObject* Obj, bool Owned)> OnObject;
    /// Told when the fields of an object that OnObject let through are done.
    std::function<void(const TObject* Obj)> OnLeave;
    /// False: no lines are written (a walk with OnObject only).
    bool WriteLines = true;

    const QStringList& Lines() const { return FLines; }
    QString Text() const { return FLines.join('\n') + '\n'; }

private:
    QString indent() const { return QString(FDepth * 2, ' '); }
    QStringList FLines;
    int FDepth = 0;
};

} // namespace kv
