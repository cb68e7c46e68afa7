#pragma once
// The user texts of the CAD layer, in one place.

#include <QString>

namespace kv::cad_messages {

/// Shown when a drawing is to be saved as DWG: this system writes DXF only.
QString DwgNotSupported();
/// A save type other than DXF or DWG.
QString UnknownSaveType(int SaveType);
/// The drawing file could not be created or written.
QString CannotWrite(const QString& FileName);
/// A line type that is neither built in nor loadable.
QString UnknownLinetype(const QString& Name);
/// A predefined hatch pattern that the drawing layer does not know.
QString UnknownHatchPattern(const QString& Name);
/// An entity that cannot bound a hatch.
QString InvalidHatchBoundary(const QString& EntityName);
/// A multi-line or ellipse value out of range.
QString InvalidValue(const QString& What);
/// An operation on an application without a document.
QString NoActiveDocument();

} // namespace kv::cad_messages
