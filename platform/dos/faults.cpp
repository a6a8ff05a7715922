// Failing file calls on purpose, for the tests of what each command does when
// its files go wrong. See the DOS files section of platform.h.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

bool DosFaultArmed = false;

namespace {

struct FaultState {
  DosFaultPlan plan;
  bool used = false;
  bool counting = false;  // false until the open of `plan.from`
  uint32_t calls = 0;
  uint32_t failed = 0;
  std::string first;
};
FaultState faults;

// A decimal number of 1 to 9 digits, nothing else.
bool ParseCount(const std::string& text, uint32_t max, uint32_t& value) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const unsigned long parsed = std::strtoul(text.c_str(), nullptr, 10);
  if (parsed > max) return false;
  value = static_cast<uint32_t>(parsed);
  return true;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

void DosArmFault(const DosFaultPlan& plan) {
  faults = FaultState{};
  faults.plan = plan;
  faults.used = true;
  faults.counting = plan.from.empty();
  DosFaultArmed = true;
}

void DosDisarmFault() { DosFaultArmed = false; }

bool DosParseFault(const std::string& setting, DosFaultPlan& plan) {
  const size_t at = setting.find('@');
  const std::string text = setting.substr(0, at);
  std::string parts[3];
  size_t count = 0;
  size_t start = 0;
  for (;;) {
    if (count == 3) return false;
    const size_t colon = text.find(':', start);
    parts[count++] = text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (count < 2) return false;
  DosFaultPlan parsed;
  if (!ParseCount(parts[0], 999999999, parsed.call) || parsed.call == 0) return false;
  uint32_t error = 0;
  if (parts[1] == "short") {
    parsed.error = DosFaultShort;
  } else if (parts[1] == "full") {
    parsed.error = DosFaultFull;
    parsed.persist = true;
  } else if (ParseCount(parts[1], 255, error) && error > 0) {
    parsed.error = static_cast<int>(error);
  } else {
    return false;
  }
  if (count == 3) {
    if (parts[2] != "persist") return false;
    parsed.persist = true;
  }
  if (at != std::string::npos) {
    parsed.from = setting.substr(at + 1);
    if (parsed.from.empty()) return false;
  }
  plan = parsed;
  return true;
}

void DosResetFaults() {
  faults = FaultState{};
  DosFaultArmed = false;
  DosFaultPlan plan;
  if (const char* setting = std::getenv("PELMORA_FAULT"); setting && DosParseFault(setting, plan))
    DosArmFault(plan);
}

bool DosFaultUsed() { return faults.used; }
uint32_t DosFileCalls() { return faults.calls; }
uint32_t DosFaultCount() { return faults.failed; }
std::string DosFirstFault() { return faults.first; }

int DosFaultHit(const char* call, const std::string* name) {
  if (!DosFaultArmed) return DosError::None;
  if (!faults.counting) {
    if (!name || !SameNameIgnoringCase(*name, faults.plan.from)) return DosError::None;
    faults.counting = true;
  }
  ++faults.calls;
  const uint32_t due = faults.plan.call;
  // A full disk stays full, and refuses writes only.
  const bool full = faults.plan.error == DosFaultFull;
  if (faults.calls != due && !((faults.plan.persist || full) && faults.calls > due)) return DosError::None;
  if (full && std::strcmp(call, "DosWrite") != 0) return DosError::None;
  if (faults.failed++ == 0) faults.first = std::to_string(faults.calls) + " " + call;
  return full ? DosFaultShort : faults.plan.error;
}
