#pragma once
// The least-squares rigid fit of view B's targets onto view A's.

#include <Eigen/Dense>
#include <Eigen/Geometry>
#include <optional>
#include <string>

#include "ptmerge/state.h"

namespace ptmerge {

// The targets in both views, as they now stand: columns 0 to n - 1, n being
// at most four and no more than either view holds.
Eigen::Matrix3Xd targets_a(const State& s);
Eigen::Matrix3Xd targets_b(const State& s);

// The rigid motion that carries `from` closest onto `to` in least squares,
// a proper rotation (never a mirror image) and a translation; or nothing,
// with the reason in `why`, when fewer than three of the points lie off one
// line in either set.
std::optional<Eigen::Isometry3d> fit_rigid(const Eigen::Matrix3Xd& from, const Eigen::Matrix3Xd& to, std::string& why);

// The turn of view B's frame, undone by `rot`, as angles about X, then Z,
// then Y: the order in which the measured turns are taken.
Eigen::Vector3d turn_angles_xzy(const Eigen::Matrix3d& rot);

}  // namespace ptmerge
