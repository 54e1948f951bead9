#pragma once

// Registers decoders that open the codec module (the codecs', metafiles' and TIFF's libraries,
// beside the executable) when the first file of one of its formats comes, so that a worker that
// decodes only other formats maps none of those libraries. Where the module cannot be opened, its formats are
// not available. The cross build links its few codecs statically and registers nothing here.
void UseCodecModule();
