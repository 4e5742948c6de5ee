#pragma once
// Numbers in text, as the command line and the props plug-in hand them over.
#include <QString>
#include <optional>

// The number at the start of the text (after spaces); 0 when there is none.
double Val(const QString& s);
// The whole text (spaces around it allowed) as a number; nothing when it is not one.
std::optional<double> TextToNumber(const QString& s);
