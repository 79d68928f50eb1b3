// screens/secondary/ExternalLink.h
//
// Opens the addresses that rows of the secondary screens carry (store pages, web pages, mail
// links) with the system's address handler, never through a shell. Only web and mail
// addresses are handed on; any other kind is refused with an error line in the log.
#pragma once

#include <string_view>

namespace ExternalLink {

// True for an address starting with "https:", "http:" or "mailto:" (the scheme in any case).
bool IsAllowed(std::string_view url);
// Opens an allowed address and answers true; refuses any other and answers false.
bool Open(std::string_view url);

} // namespace ExternalLink
