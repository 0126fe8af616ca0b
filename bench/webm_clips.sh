# Generated footage for the WebM benchmarks and how close an encode stays to
# it; sourced, not run. No camera footage is at hand, so these stand in for
# it: 10 s at 720x406, 30 fps, with pink-noise sound, each kept as a
# high-quality H.264 source. The random sources are seeded, so that every run
# encodes the same pictures and sound.
#   make_webm_clips FOLDER NAME...   NAME: wall, pan, still, zoom, grain, cuts
#   ssim_of OUTPUT SOURCE            the SSIM (All) of OUTPUT's picture against SOURCE's

WEBM_CLIP_SECONDS=10

webm_clip_sources() {  # NAME: prints the FFmpeg input and filter arguments, one a line
  local sound="anoisesrc=color=pink:amplitude=0.05:sample_rate=48000:seed=1,volume=0.5"
  case "$1" in
    # A flat wall on the left, a busy street with grain on the right.
    wall) printf '%s\n' -f lavfi -i "gradients=size=360x406:rate=30:speed=0.02:seed=1" -f lavfi -i "testsrc2=size=1920x1080:rate=30" \
            -f lavfi -i "$sound" -filter_complex \
            "[1:v]crop=360:406:x='600+500*sin(t*0.7)':y='300+250*sin(t*1.1)',noise=alls=10:allf=t[r];[0:v][r]hstack,format=yuv420p[v]" \
            -map "[v]" -map 2:a ;;
    # A camera pan over a detailed scene, with sensor grain.
    pan) printf '%s\n' -f lavfi -i "testsrc2=size=1920x1080:rate=30" -f lavfi -i "$sound" -filter_complex \
           "[0:v]crop=720:406:x='600+500*sin(t*0.7)':y='300+250*sin(t*1.1)',noise=alls=6:allf=t[v]" -map "[v]" -map 1:a ;;
    # A still scene with one small moving part, lightly grainy.
    still) printf '%s\n' -f lavfi -i "testsrc2=size=720x406:rate=30" -f lavfi -i "$sound" -filter_complex \
             "[0:v]noise=alls=8:allf=t,boxblur=1[b];color=c=0x806040:size=160x200:rate=30[f];[b][f]overlay=x='280+40*sin(t*2)':y='120+10*sin(t*3)'[v]" \
             -map "[v]" -map 1:a ;;
    # A fractal zoom: detail that changes all the time.
    zoom) printf '%s\n' -f lavfi -i "mandelbrot=size=720x406:rate=30" -f lavfi -i "$sound" -map 0:v -map 1:a ;;
    # Low light with heavy grain.
    grain) printf '%s\n' -f lavfi -i "testsrc2=size=720x406:rate=30" -f lavfi -i "$sound" -filter_complex \
             "[0:v]noise=alls=22:allf=t+u,eq=brightness=-0.2[v]" -map "[v]" -map 1:a ;;
    # A cut every 3 s between two scenes.
    cuts) printf '%s\n' -f lavfi -i "testsrc2=size=720x406:rate=30" -f lavfi -i "mandelbrot=size=720x406:rate=30" \
            -f lavfi -i "$sound" -filter_complex "[0:v][1:v]blend=all_expr='if(mod(floor(T/3),2),B,A)',noise=alls=6:allf=t[v]" \
            -map "[v]" -map 2:a ;;
    *) echo "no such clip: $1" >&2; return 1 ;;
  esac
}

make_webm_clips() {  # FOLDER NAME...
  local folder=$1 name sources
  shift
  mkdir -p "$folder"
  for name in "$@"; do
    mapfile -t sources < <(webm_clip_sources "$name")
    ffmpeg -y -hide_banner -loglevel error "${sources[@]}" -t "$WEBM_CLIP_SECONDS" -c:v libx264 -preset veryfast -crf 17 \
      -pix_fmt yuv420p -c:a aac -b:a 160k "$folder/$name.mp4"
  done
}

ssim_of() {  # OUTPUT SOURCE
  ffmpeg -hide_banner -i "$1" -i "$2" -lavfi "[0:v][1:v]ssim" -f null - 2>&1 | sed -n 's/.*All:\([0-9.]*\).*/\1/p'
}
