#pragma once
// The words the game shows, in each language it speaks (the voice lines are sounds of the
// pack; these are the few texts drawn on screen). One row per text, one column per language of
// spokenLanguages(), in its order.
//
//   view->setLoadingText(gameText(GameText::PageLoading, currentLanguage()));

#include <string>

namespace salon {

enum class GameText {
    PageLoading,    ///< while the privacy page is on its way
    PrivacyReadAt,  ///< before the privacy page's address when it cannot be shown
};

/// `text` in the language `code`; English for a language the game does not speak.
const char* gameText(GameText text, const std::string& code);

}  // namespace salon
