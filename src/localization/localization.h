#pragma once
// Localization: every text the player sees comes from the kit "Lockit.csv" in the chosen language,
// with "{0}" arguments and plural forms ("[0|ball|balls]"); components keep texts, fonts and the
// language button current, and a window switches the language.
//
//   label->text = l10n.Localize("level_number", {level});        // "Level 7", "Poziom 7"
//   label->text = l10n.Localize("balls_left", {count});          // "[0|ball|balls]" by the language's rule
//
// Rules: the CSV reader never fails; a missing key shows the key, a row shorter than the header its
// first language's text, an unknown language English. A text that does not format is shown as
// written. Plurals pick by the current language's rule.

#include "localization/l10n.h"
#include "localization/localization_installer.h"
#include "localization/localized_components.h"
