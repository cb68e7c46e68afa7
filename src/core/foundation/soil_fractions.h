#pragma once
// Grain-size fractions of German soil descriptions (clay, silt, sand, gravel, grit, stones,
// boulders) in their four forms: main component ("Sand"), secondary component ("sandig"), weak
// ("schwach sandig") and strong ("stark sandig"), with their abbreviations and colloquial synonyms.
// A fraction list finds the form a text names, estimates shares within the forms' ranges and brings
// them to 100 %.

#include "core/foundation/object_list.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace kv {

/// True for the characters that make up a word in whole-word tests: A-Z, a-z, the German letters
/// Ä Ö Ü ä ö ü ß and the marks "#", "'" and "*" (so that "s" is not found inside "s'" or "s#").
bool IsFractionWordChar(QChar C);

/// Position (from 1) of the first occurrence of Word in Text, at or after position From (from 1),
/// that stands as a whole word, 0 when there is none (also for an empty Word). Case-sensitive. After
/// an occurrence that is followed by a word character, occurrences that follow it without a gap are
/// skipped as well.
int32_t MatchWholeWord(const QString& Text, const QString& Word, int32_t From = 1);

/// One form of a fraction with the range of shares it stands for and the words that denote it.
class TFraktion : public TObject {
    KV_CLASS(TFraktion)
public:
    TFraktion() = default;
    TFraktion(const QString& AName, double AMin, double AMax, bool AIstGrobboden, const QString& ABAK5,
              const QStringList& ASynonyms);

    bool IstGrobboden = false; ///< coarse fraction (gravel, grit, stones, boulders)
    double Min = 0;            ///< lower bound of the share in percent
    double Max = 0;            ///< upper bound of the share in percent
    QString Name;              ///< the form's full wording
    QStringList Synonyme;      ///< further words for the form (compared case-sensitively)
    double Anteil = 0;         ///< share estimated for a description, in percent
    QString BAK5;              ///< the fraction's abbreviation (the same for its four forms)

    /// Length of the longest wording of this form that StringToMatch holds (the whole text equal to
    /// the name or to a synonym, or as a whole word inside it); 0 when none. MatchedWhat receives that
    /// wording (empty when none).
    virtual int32_t Match(const QString& StringToMatch, QString& MatchedWhat) const;
    /// Copies Min, Max, Name, IstGrobboden, Anteil, BAK5 and the synonyms; a null Source changes nothing.
    virtual void Assign(const TFraktion* Source);
    /// Share class of Anteil: below 3 "1", below 15 "2", below 40 "3", below 60 "4", below 85 "5", else "6".
    virtual QString GetBAK5Anteil() const;
};

/// An owning list of fractions.
class TFrakListe : public TObjectList {
    KV_CLASS(TFrakListe)
public:
    TFrakListe();

    /// The fraction at Index (the list holds fractions only).
    TFraktion* Fraktion(int32_t Index) const { return static_cast<TFraktion*>(Items(Index)); }

    /// The fraction whose Match gives the largest length (the first of equals); null when none matches.
    virtual TFraktion* Match(const QString& StringToMatch, QString& MatchedWhat) const;
    virtual double SumMinimum() const;
    virtual double SumMaximum() const;
    /// Sum of (Min + Max) / 2.
    virtual double SumAverage() const;
    virtual double SumAnteil() const;
    /// Sum of Anteil over the coarse fractions.
    virtual double SumGrobboden() const;
    /// Sum of Anteil over the fractions named like one of the clay forms of FractionList.
    virtual double SumTon() const;
    /// Sum of Anteil over the fractions named like one of the silt forms of FractionList.
    virtual double SumSchluff() const;
    /// Frees the own fractions and fills the list with copies of Source's; null Source: just empties.
    virtual void Assign(const TFrakListe* Source);
    /// Estimates the shares: merges the forms of one fraction, then scales the shares towards a sum of
    /// 100 within each form's range, and normalises when the ranges do not allow 100.
    virtual void AnteilOptimieren();
    /// Scales every Anteil so that the shares add up to 100; a list whose shares add up to 0 (or
    /// less) is left unchanged.
    virtual void AnteilNormalisieren();
    /// Targetlist (when given) is emptied and receives copies of the fine fractions, normalised.
    virtual void ExtractFeinboden(TFrakListe* Targetlist) const;
    /// Targetlist (when given) is emptied and receives copies of the coarse fractions, not normalised.
    virtual void ExtractGrobboden(TFrakListe* Targetlist) const;

private:
    void Extract(TFrakListe* Targetlist, bool Coarse) const;
    double SumOfNamedLike(int32_t FirstRow, int32_t LastRow) const;
};

/// The program-wide table of the 73 fraction forms (built on first use, never changed).
const TFrakListe& FractionList();

} // namespace kv
