// core/AboutBlock.h
#pragma once

#include <string>

// One row of the about screen: its text, the details its overlay shows, and an address.
// A row with details gets " - (view details)" as a link after its text; a row is meant to
// carry details or an address, not both (both are kept, with an error line in the log).
struct AboutBlock {
    // The details token of the copy-log row: such a row gets no link.
    static constexpr const char* COPY_LOG_TOKEN = "{link/log}";

    AboutBlock() = default;
    AboutBlock(std::string text, std::string detailsText, std::string url);

    std::string Text;
    std::string DetailsText;
    std::string Url;
};
