#pragma once

namespace kelvaro
{

// Makes the XML library ready, once, before several threads read or write
// chart documents at once: libxml2 2.9 does not make itself ready safely on
// threads racing to be first. Call it on the thread that starts them.
void MakeXmlReady();

} // namespace kelvaro
