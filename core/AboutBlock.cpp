#include "core/AboutBlock.h"

#include "core/KelvaneHooks.h"
#include "engine/base/Log.h"

AboutBlock::AboutBlock(std::string text, std::string detailsText, std::string url)
    : Text(std::move(text)), DetailsText(std::move(detailsText)), Url(std::move(url)) {
    // A row carries details or an address, not both; one with both still shows its details.
    if (!DetailsText.empty() && !Url.empty()) engine::Log::Error("AboutBlock. Error for " + Text);
    if (!DetailsText.empty() && DetailsText != COPY_LOG_TOKEN)
        Text += " - " + KelvaneHooks::Link(KelvaneHooks::Text("AboutViewDetails"));
}
