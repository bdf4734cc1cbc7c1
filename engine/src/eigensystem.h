// The eigenvalues and eigenvectors of a symmetric matrix, for the nearest correlation matrix: at a
// thousand variables its Newton iterations are these decompositions, and Eigen's own solver (QR
// iterations that rotate every eigenvector at every step) takes two to three times as long as
// divide and conquer.
#pragma once

#include <Eigen/Dense>

namespace zenthra::detail {

class SymmetricEigensystem {
public:
    // Decomposes the symmetric `matrix` (its lower triangle is read): Householder reduction to a
    // tridiagonal matrix (Eigen), Cuppen's divide and conquer on that, with the eigenvectors of
    // each merge by Gu and Eisenstat's formula, which keeps them orthogonal to working precision
    // however close the eigenvalues, and the reduction applied back to them.
    void Compute(const Eigen::MatrixXd& matrix);

    // Smallest first.
    [[nodiscard]] const Eigen::VectorXd& eigenvalues() const { return values_; }
    // One per column, in the order of the eigenvalues.
    [[nodiscard]] const Eigen::MatrixXd& eigenvectors() const { return vectors_; }

private:
    Eigen::VectorXd values_;
    Eigen::MatrixXd vectors_;
};

} // namespace zenthra::detail
