// texts/TextProvider.h
//
// Every interface text by its text id, in the current language, looked up at each use:
// the framework's own table first, then the app object's GetAppText hook for every id the
// framework does not hold. A language without a text of its own in a row gets the row's
// English text; an id that neither table holds gives the empty text.
//
// TextProvider is also the text component of every fixed label: the scene sets idText, and the
// component fills the label on its object at its start and whenever the texts are reloaded.
#pragma once

#include <string>
#include <string_view>

#include <vector>

#include "core/AboutBlock.h"
#include "core/KelvaneLanguage.h"
#include "engine/core/Object.h"

namespace engine {
class Label;
}

class TextProvider : public engine::Component {
public:
    // The store the app is rated in; the id "StoreName" and "FeedbackRateDesc" show it.
    static constexpr std::string_view storeName = "Google Play";

    // The text of the id in the app object's current language (English without an app object,
    // and then framework ids only).
    static std::string GetText(std::string_view idText);
    // The text between "<color=aqua>" and "</color>", shown as a coloured run by labels that
    // read rich text.
    static std::string FormatLink(std::string_view text);
    // The language's own name ("Español"); Latvian, Unknown and values outside the
    // enumeration give "English".
    static std::string GetLanguageName(KelvaneLanguage language);

    // ---- the about screen ----
    // The details token of the copy-log row.
    static constexpr const char* COPY_LOG_TOKEN = AboutBlock::COPY_LOG_TOKEN;
    // The Apache licence appendix's copyright line, its fields left unfilled.
    static constexpr const char* APACHE_COPYRIGHT_PLACEHOLDER = "Copyright [yyyy] [name of copyright owner]";
    // The rows of the about screen in the current language: copyright, thanks (when not
    // empty), error report, copy-log (only with the debug log on), "this app uses", the two
    // font rows with their licences, the extra rows, warranty, language clause.
    static std::vector<AboutBlock> GetAboutBlocks(const std::string& appName, const std::string& thanks,
                                                  const std::vector<AboutBlock>* extraBlocksContent);
    // Licence texts, paragraphs separated by a blank line.
    static std::string GetApache20LicenseText(const std::string& copyright);
    static std::string GetOpenFontLicenseText();
    static std::string GetMitLicenseText(const std::string& title, const std::string& copyright);
    static std::string GetBSDLicenseText(const std::string& title, const std::string& copyright);

    // Sets the label's text to GetText(idText); without a label it does nothing.
    void UpdateText();

    std::string idText;                        // set on the component in the scene
    engine::Ref<engine::Label> textComponent;  // the label on the same object, found at creation

protected:
    void Awake() override;
    void Start() override;
};
