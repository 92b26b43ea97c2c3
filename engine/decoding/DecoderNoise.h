#pragma once
// libmpg123 writes a message to standard error whatever its quiet flag says: "Truncating stereo boundary to
// sideband limit." for each layer II frame whose joint-stereo bound lies past its subbands (damaged frames, or an
// encoder's slip). It would stand among a program's own lines. Standard error's stream is given a filter that
// drops that message and passes everything else on as it comes (what is written to descriptor 2 directly, such
// as a sanitizer's report, never passes the filter).
namespace DecoderNoise {

// Once, at the start of a program, before any thread writes to standard error.
void filterStandardError();

}  // namespace DecoderNoise
