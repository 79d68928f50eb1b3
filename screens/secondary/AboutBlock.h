// screens/secondary/AboutBlock.h
#pragma once

#include <string>

// One row of the about screen: its text, the details its overlay shows, and an address.
struct AboutBlock {
    std::string Text;
    std::string DetailsText;
    std::string Url;
};
