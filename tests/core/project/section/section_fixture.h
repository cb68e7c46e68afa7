#pragma once
// Three boreholes of a project for the cross-section tests, each with the four layers of the borehole
// fixture: B 1 at (0, 0) with its top at 102.35 m, B 2 at (30, 40) at 101.00 m, B 3 at (30, 100) at
// 100.50 m (the plain section through them is 50 m and then 60 m long).

#include "../../borehole/profil/borehole_fixture.h"
#include "core/foundation/file_format.h"
#include "core/project/cross_section.h"

namespace kv::test {

class SectionTest : public BoreholeTest {
protected:
    void SetUp() override {
        BoreholeTest::SetUp();
        b1 = addBorehole("B 1", 0, 0, 102.35);
        b2 = addBorehole("B 2", 30, 40, 101.0);
        b3 = addBorehole("B 3", 30, 100, 100.5);
    }
    void TearDown() override {
        ResetFileFormat();
        BoreholeTest::TearDown();
    }

    TProfil* addBorehole(const char* Name, double X, double Y, double Altitude) {
        auto p = sampleBorehole();
        p->SetName(QString::fromUtf8(Name));
        p->SetX(X);
        p->SetY(Y);
        p->SetRechts(1000 + X);
        p->SetHoch(2000 + 2 * Y);
        p->SetAltitude(Altitude);
        TProfil* raw = p.release();
        boreholes.Add(raw);
        return raw;
    }

    /// The section through the given boreholes, with column items and TopAlt computed.
    void fill(TSchnitt& S, std::initializer_list<TProfil*> Bs) {
        for (TProfil* b : Bs)
            S.Add(b);
        S.UpdateProfilIndex(&boreholes);
        S.UpdateTopAlt();
    }

    TObjectList boreholes{true, 0};
    TProfil* b1 = nullptr;
    TProfil* b2 = nullptr;
    TProfil* b3 = nullptr;
};

} // namespace kv::test
