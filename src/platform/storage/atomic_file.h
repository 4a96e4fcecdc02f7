#pragma once
// Whole-file replacement that survives a crash or a power cut at any moment: the new bytes go
// to a temporary file in the same folder, which is flushed to disk and renamed over the old
// file, and the folder itself is flushed so the rename is durable. A reader sees either the
// old file or the new one, never a mix. POSIX only.
#include <string>

namespace hf {

// Temporary files are named `<name>.tmp-<pid>`; this is the prefix of every such name.
std::string AtomicTempPrefix(const std::string& name);

// Writes `bytes` as folder/name with mode 0600. On failure leaves the old file untouched,
// removes the temporary file and puts the reason in *error.
bool ReplaceFileAtomically(const std::string& folder, const std::string& name,
                           const std::string& bytes, std::string* error);

// Removes temporary files left by an interrupted ReplaceFileAtomically of folder/name.
// Returns how many were removed.
int RemoveAtomicLeftovers(const std::string& folder, const std::string& name);

// Creates the folder and its missing parents with mode 0700. True when it exists afterwards.
bool MakeFolders(const std::string& folder, std::string* error);

}  // namespace hf
