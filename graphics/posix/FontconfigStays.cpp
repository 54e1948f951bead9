// The enhanced-metafile translator ends fontconfig (FcFini) after each font it looks up for a
// text record, while the toolkit still holds fontconfig's caches: fontconfig then fails an
// assertion and aborts, or the toolkit goes on with freed memory. Fontconfig lives as long as
// the process; this definition, found before fontconfig's own, makes that call do nothing. Every
// executable that translates metafiles carries it (the decoder exports it for the codecs' module).
extern "C" void FcFini() {}
