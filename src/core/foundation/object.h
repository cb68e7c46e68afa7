#pragma once
// The root of every stored document class.
//
// A stored class declares KV_CLASS(Name) and a constructor taking TBlank. The class registry makes
// blank instances through that constructor for loading: it must leave every field zero, empty or
// null and create no owned sub-objects (the loader builds them). Keep defaults out of default member
// initializers of stored classes for that reason; set them in the ordinary constructor.

#include <QString>

namespace kv {

/// Tag of the constructor that makes a blank instance (no defaults, no owned sub-objects).
struct TBlank {};

class TObjectDumper;

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    /// The class's own name, as the object record stores it.
    virtual QString ClassName() const = 0;
    /// Writes the stored fields as "name = value" lines for diagnosis (kvfile dump).
    virtual void DumpFields(TObjectDumper& D) const;
};

} // namespace kv

/// Declares the class name of a stored class; put it first in the class body.
#define KV_CLASS(Name)                                                                                           \
public:                                                                                                          \
    static constexpr const char* StaticClassName = #Name;                                                       \
    QString ClassName() const override { return QStringLiteral(#Name); }                                        \
                                                                                                                 \
private:
