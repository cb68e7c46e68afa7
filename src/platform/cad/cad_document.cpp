/*
 * Builds a drawing in memory and passes it to the DXF writer on saving. The Add methods of the
 * model space create an entity that knows its space, store it through Append and return a plain
 * pointer for further settings; the space stays the owner. Styles and line types are found by name
 * without regard to case. A line type has to be loaded before it can be made active, except for
 * the three built-in names. Invalid input raises ECadError.
 */
#include "platform/cad/cad_document.h"

#include "platform/cad/cad_messages.h"
#include "platform/cad/cad_patterns.h"
#include "platform/cad/dxf_writer.h"

#include <algorithm>

namespace kv {

// --- model space ---

template <class T> T* IAcadModelSpace::Append(std::unique_ptr<T> Entity) {
    // Taken before the move, which leaves Entity null. The pointer survives later additions,
    // because a growing vector moves the owners and not the entities.
    T* result = Entity.get();
    FItems.push_back(std::move(Entity));
    return result;
}

IAcadLine* IAcadModelSpace::AddLine(const TCadPoint& Start, const TCadPoint& End) {
    return Append(std::make_unique<IAcadLine>(*this, Start, End));
}

IAcadText* IAcadModelSpace::AddText(const QString& Text, const TCadPoint& InsertionPoint, double Height) {
    return Append(std::make_unique<IAcadText>(*this, Text, InsertionPoint, Height));
}

IAcadMText* IAcadModelSpace::AddMText(const TCadPoint& InsertionPoint, double Width, const QString& Text) {
    return Append(std::make_unique<IAcadMText>(*this, InsertionPoint, Width, Text));
}

IAcadLWPolyline* IAcadModelSpace::AddPolyline(const std::vector<double>& VerticesList) {
    // A length such as 7 would leave an incomplete vertex. From 0, 0, 5, 10, 0, 5 the loop keeps
    // 0, 0, 10, 0.
    if (VerticesList.size() % 3 != 0)
        throw ECadError(
            cad_messages::InvalidValue(QStringLiteral("Punktliste mit %1 Werten").arg(VerticesList.size())));
    std::vector<double> xy;
    xy.reserve(VerticesList.size() / 3 * 2);
    for (size_t i = 0; i + 2 < VerticesList.size(); i += 3) {
        xy.push_back(VerticesList[i]);
        xy.push_back(VerticesList[i + 1]);
    }
    return Append(std::make_unique<IAcadLWPolyline>(*this, std::move(xy)));
}

IAcadLWPolyline* IAcadModelSpace::AddLightWeightPolyline(const std::vector<double>& VerticesList) {
    return Append(std::make_unique<IAcadLWPolyline>(*this, VerticesList));
}

IAcadSolid* IAcadModelSpace::AddSolid(const TCadPoint& P1, const TCadPoint& P2, const TCadPoint& P3,
                                      const TCadPoint& P4) {
    return Append(std::make_unique<IAcadSolid>(*this, P1, P2, P3, P4));
}

IAcadCircle* IAcadModelSpace::AddCircle(const TCadPoint& Center, double Radius) {
    return Append(std::make_unique<IAcadCircle>(*this, Center, Radius));
}

IAcadEllipse* IAcadModelSpace::AddEllipse(const TCadPoint& Center, const TCadPoint& MajorAxis,
                                          double RadiusRatio) {
    return Append(std::make_unique<IAcadEllipse>(*this, Center, MajorAxis, RadiusRatio));
}

IAcadHatch* IAcadModelSpace::AddHatch(int PatternType, const QString& PatternName, bool Associativity) {
    return Append(std::make_unique<IAcadHatch>(*this, PatternType, PatternName, Associativity));
}

IAcadEntity* IAcadModelSpace::Item(int Index) const {
    if (Index < 0 || Index >= Count())
        throw ECadError(cad_messages::InvalidValue(QStringLiteral("Objektindex %1").arg(Index)));
    return FItems[static_cast<size_t>(Index)].get();
}

void IAcadModelSpace::Remove(IAcadEntity* Entity) {
    auto it =
        std::find_if(FItems.begin(), FItems.end(), [Entity](const auto& p) { return p.get() == Entity; });
    // Erasing destroys the entity, so pointers to it end here, also for a caller inside the entity
    // itself. Later entities move down one index; an unknown pointer is ignored.
    if (it != FItems.end()) FItems.erase(it);
}

// The document is still under construction here, as FDatabase is its first member; the model space
// may only store its address.
IAcadDatabase::IAcadDatabase(IAcadDocument& Document) : FModelSpace(Document) {}

// --- text styles ---

void IAcadTextStyle::SetFont(const QString& TypeFace, bool Bold, bool Italic, int CharSet,
                             int PitchAndFamily) {
    FTypeFace = TypeFace;
    FBold = Bold;
    FItalic = Italic;
    // Keeps the low byte, so the value lies in 0 to 255; -1 becomes 255.
    FCharSet = CharSet & 0xFF;
    FPitchAndFamily = PitchAndFamily & 0xFF;
}

void IAcadTextStyle::SetHeight(double Height) {
    // Written as a negation so that NaN is rejected along with negative heights.
    if (!(Height >= 0))
        throw ECadError(cad_messages::InvalidValue(QStringLiteral("Texthöhe %1").arg(Height)));
    FHeight = Height;
}

IAcadTextStyles::IAcadTextStyles() {
    FItems.push_back(std::make_unique<IAcadTextStyle>(QStringLiteral("Standard")));
}

IAcadTextStyle* IAcadTextStyles::Find(const QString& Name) const {
    for (const auto& s : FItems)
        if (s->Name().compare(Name, Qt::CaseInsensitive) == 0) return s.get();
    return nullptr;
}

IAcadTextStyle* IAcadTextStyles::Add(const QString& Name) {
    // Trimming serves only this test; the style keeps the name as passed.
    if (Name.trimmed().isEmpty())
        throw ECadError(cad_messages::InvalidValue(QStringLiteral("leerer Stilname")));
    // The existing style comes back with its font and height unchanged, so setting them affects
    // all users of that name.
    if (IAcadTextStyle* existing = Find(Name)) return existing;
    FItems.push_back(std::make_unique<IAcadTextStyle>(Name));
    return FItems.back().get();
}

// --- document ---

IAcadDocument::IAcadDocument() : FDatabase(*this) {}

void IAcadDocument::LoadLinetype(const QString& Name) {
    const TCadLinetype* type = FindLinetype(Name);
    if (type == nullptr) throw ECadError(cad_messages::UnknownLinetype(Name));
    // Stores the spelling of the definition found, not the caller's.
    if (!HasLinetype(type->Name)) FLinetypes.push_back(type->Name);
}

bool IAcadDocument::HasLinetype(const QString& Name) const {
    return std::any_of(FLinetypes.begin(), FLinetypes.end(),
                       [&](const QString& n) { return n.compare(Name, Qt::CaseInsensitive) == 0; });
}

void IAcadDocument::SetActiveLinetype(const QString& Name) {
    static const QStringList always = {QStringLiteral("ByLayer"), QStringLiteral("ByBlock"),
                                       QStringLiteral("Continuous")};
    // These names need no loading and are kept in the spelling of the list: "bylayer" becomes
    // "ByLayer".
    for (const QString& n : always) {
        if (n.compare(Name, Qt::CaseInsensitive) == 0) {
            FActiveLinetype = n;
            return;
        }
    }
    // Raised before the assignment, so the previous line type stays active.
    if (!HasLinetype(Name)) throw ECadError(cad_messages::UnknownLinetype(Name));
    FActiveLinetype = Name.toUpper();
}

void IAcadDocument::SaveAs(const QString& FileName, int SaveType) {
    // Both checks come before the writer is called, so a rejected type touches no file.
    if (SaveType == acSaveTypeDWG) throw ECadError(cad_messages::DwgNotSupported());
    if (SaveType != acSaveTypeDXF) throw ECadError(cad_messages::UnknownSaveType(SaveType));
    WriteDxfFile(*this, FileName);
}

} // namespace kv
