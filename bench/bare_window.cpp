// The yardstick for the desktop program's memory: a bare Dear ImGui + GLFW
// window of the same size and OpenGL context, with the toolkit's own font and
// one line of text, drawing a frame only on input as the program does at rest.
// Each Space press it counts changes the text, so a script can see it answer.
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <cstdio>

namespace {

int space_presses = 0;

void count_space(GLFWwindow*, int key, int, int action, int) {
    if (key == GLFW_KEY_SPACE && action == GLFW_PRESS) ++space_presses;
}

}  // namespace

int main() {
    if (!glfwInit()) {
        std::fputs("the window system could not be started\n", stderr);
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(1400, 900, "Bare window", nullptr, nullptr);
    if (!window) {
        std::fputs("the window could not be created\n", stderr);
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);

    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    // The toolkit's own key callback calls this one after its own work.
    glfwSetKeyCallback(window, count_space);
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init("#version 150");

    // The toolkit lays out a new window in its first frame and shows it in
    // the second, so two frames come without waiting.
    int frames_due = 2;
    while (!glfwWindowShouldClose(window)) {
        if (frames_due > 0) {
            glfwPollEvents();
            --frames_due;
        } else {
            glfwWaitEvents();
        }
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(20, 20));
        ImGui::Begin("Bare", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
        ImGui::Text("Space pressed %d times", space_presses);
        ImGui::End();
        ImGui::Render();
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(11 / 255.0f, 12 / 255.0f, 16 / 255.0f, 1.0f);  // the program's page background
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glfwSwapBuffers(window);
    }

    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
