# Sourced by scripts/run and scripts/test: installs the Debian packages the build needs
# when any is missing (apt-get, through sudo when not root).
KYN_PACKAGES="build-essential cmake ninja-build pkg-config qt6-base-dev qt6-serialport-dev \
libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth socat imagemagick xdotool poppler-utils \
fonts-liberation2 cups-client desktop-file-utils"

kyn_install_deps() {
    local missing=()
    local pkg
    for pkg in $KYN_PACKAGES; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
