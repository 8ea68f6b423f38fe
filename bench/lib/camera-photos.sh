# shellcheck shell=bash
# Photo-like JPEG files as a camera writes them: 4000x3000, each one of four
# distinct scenes with an EXIF block holding only its orientation, the
# orientations mixed.

# The EXIF orientation (1..8) of photo number $1.
camera_photo_orientation() { echo $(( $1 % 8 + 1 )); }

# SOI and a camera's EXIF block holding only the orientation $1 (1..8).
camera_exif_head() {
  printf '\xff\xd8\xff\xe1\x00\x22Exif\x00\x00II\x2a\x00\x08\x00\x00\x00\x01\x00\x12\x01\x03\x00\x01\x00\x00\x00'
  printf "\\x0$1"
  printf '\x00\x00\x00\x00\x00\x00\x00'
}

# make_camera_photos FOLDER COUNT: FOLDER/IMG_0001.jpg .. IMG_<COUNT>.jpg.
make_camera_photos() {
  local folder=$1 count=$2 scene i
  mkdir -p "$folder"
  for scene in 1 2 3 4; do
    /usr/bin/convert -seed "$scene" -size 4000x3000 plasma:fractal -quality 90 "$folder/scene$scene.jpg"
  done
  for ((i = 1; i <= count; i++)); do
    { camera_exif_head "$(camera_photo_orientation "$i")"; tail -c +3 "$folder/scene$(( i % 4 + 1 )).jpg"; } \
      >"$folder/IMG_$(printf %04d "$i").jpg"
  done
  rm -f "$folder"/scene*.jpg
}
