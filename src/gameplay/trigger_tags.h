#pragma once
// The tags of the volumes and colliders a ball meets: the scene assembly puts them on, the
// ball reads them.
namespace hf::tags {

inline constexpr char kScore[] = "Score";  // the catch volume under the rim
inline constexpr char kMiss[] = "Miss";    // the volume a ball that was not caught falls into
inline constexpr char kDie[] = "Die";      // below the court: the ball goes back to the pool
inline constexpr char kHoop[] = "Hoop";    // the rim's solid collider

}  // namespace hf::tags
