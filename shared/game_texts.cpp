/*
 * Finds an on-screen text by taking its row and then the column at the language's position in
 * spokenLanguages().
 */
#include "shared/game_texts.h"

#include <array>
#include <cstddef>

#include "shared/language.h"

namespace salon {
namespace {

// In the order of spokenLanguages(): en, es, fr, de, pt (Brazilian, as the voice).
using Row = std::array<const char*, 5>;

const Row& row(GameText text) {
    static const Row pageLoading = {"Loading the page...", "Cargando la página...",
                                    "Chargement de la page...", "Die Seite wird geladen...",
                                    "Carregando a página..."};
    static const Row privacyReadAt = {
        "The privacy policy can be read at", "La política de privacidad se puede leer en",
        "La politique de confidentialité peut être lue sur", "Die Datenschutzerklärung steht unter",
        "A política de privacidade pode ser lida em"};
    switch (text) {
        case GameText::PageLoading:
            return pageLoading;
        case GameText::PrivacyReadAt:
            break;
    }
    // PrivacyReadAt breaks out of the switch to here, so each path through the function returns a
    // row.
    return privacyReadAt;
}

}  // namespace

const char* gameText(GameText text, const std::string& code) {
    const auto& languages = spokenLanguages();
    // Both bounds matter: a sixth language without a sixth column would end the loop and get
    // column 0, English. "de" is at index 3 and gives the German text.
    for (std::size_t i = 0; i < languages.size() && i < Row().size(); ++i)
        if (languages[i] == code) return row(text)[i];
    return row(text)[0];
}

}  // namespace salon
