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
// removes the temporary file and puts the reason in *error. *replaced (when given) tells
// apart the one failure that comes after the new file took the old one's place: the flush
// of the folder, which leaves the new file there but perhaps not through a power cut.
bool ReplaceFileAtomically(const std::string& folder, const std::string& name,
                           const std::string& bytes, std::string* error, bool* replaced = nullptr);

// A fault seam for tests: the next writes fail at one step with `err`, as a full disk
// (ENOSPC), a quota (EDQUOT) or a read-only folder (EROFS) would. None: no fault.
enum class AtomicWriteStep { None, Write, Flush, Rename, FlushFolder };
void InjectAtomicWriteFault(AtomicWriteStep step, int err);

// Removes temporary files left by an interrupted ReplaceFileAtomically of folder/name.
// Returns how many were removed.
int RemoveAtomicLeftovers(const std::string& folder, const std::string& name);

// Creates the folder and its missing parents with mode 0700. True when it exists afterwards.
bool MakeFolders(const std::string& folder, std::string* error);

}  // namespace hf
